#pragma once
// One cotton plant of a bed. A harvesting zone that stays at it hits it every HarvestDelay
// seconds of contact; the HitAmount-th hit harvests it: its whole yield is thrown at once (onto
// the ground for the player, to the worker for a worker), its bolls and body shrink away, and
// RecoverDelay seconds later it grows back. A yield below 1 is the chance of one item.
//
// Its object carries a trigger collider tagged "CottonPlant" and a DynamicTrigger.

#include <vector>

#include "foundation/triggers/dynamic_trigger.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/level/kinds_fwd.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/trigger_listener.h"

class Cotton;

class CottonPlant : public engine::Component, public engine::TriggerListener {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    // The cotton bolls.
    std::vector<engine::Handle<engine::ParticleSystem>> CottonList;
    // Each boll's local scale as placed, recorded at creation.
    std::vector<engine::Vector3> CottonScaleList;
    engine::Handle<Cotton> CottonTemplate;
    // Played at every hit.
    engine::Handle<engine::ParticleSystem> HarvestParticle;
    // The plant's body.
    engine::Handle<engine::GameObject> PlantVisual;
    // Items per harvest, >= 0; below 1 the chance of one item.
    float CottonSpawnAmount = 1;
    int HitAmount = 3;           // hits per harvest; >= 1
    float HarvestDelay = 0.25f;  // seconds of contact per hit
    float RecoverDelay = 5;      // seconds from a harvest to regrowth
    // Centre of the field and half its width along x; set by the field.
    engine::Vector3 Center;
    float Radius = 0;
    // Can be harvested.
    bool IsActive = true;

    CottonPlant() = default;
    // A copy takes the editor values; its own state starts afresh when it wakes.
    CottonPlant(const CottonPlant& other);

    // Number of items one harvest gives, drawn anew for a yield below 1.
    int HarvestCount() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;

private:
    static constexpr float kBollDelay = 0.05f;  // seconds from regrowth to the bolls and readiness

    // The hit of a staying zone; true when it harvested the plant.
    bool Hit();
    void RecoverCottons();
    void DisableAllCottons();

    engine::Handle<DynamicTrigger> _dynamicTrigger;
    engine::Handle<engine::Collider> _triggerCollider;
    float _harvestTimer = 0;  // seconds of contact since the last hit
    float _recoverTimer = 0;  // seconds since the harvest
    int _hitAmount = 0;       // hits since the last harvest
};
