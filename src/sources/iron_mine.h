#pragma once
// One rock mine of an iron field: a heap of ore pieces. A harvesting zone that stays at it
// strikes it every MineDelay seconds of contact; every HitAmount strikes the next piece (in list
// order) breaks off and IronSpawnAmount iron items fly out (onto the ground for the player, to
// the worker for a worker). With the last piece gone the mine is spent; RecoverDelay seconds
// later it is active again and its pieces come back.
//
// Its object carries a trigger collider tagged "IronMine" and a DynamicTrigger.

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

class Iron;

class IronMine : public engine::Component, public engine::TriggerListener {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    // The ore pieces, in the order in which they break off; at least one.
    std::vector<engine::Handle<engine::GameObject>> IronMineList;
    engine::Handle<Iron> IronTemplate;
    // Played above the next piece at every strike.
    engine::Handle<engine::ParticleSystem> MineParticle;
    int IronSpawnAmount = 1;  // iron items per broken piece
    int HitAmount = 2;        // strikes per piece; >= 1
    float MineDelay = 0.25f;  // seconds of contact per strike
    float RecoverDelay = 5;   // seconds from the last piece to regrowth
    // Centre of the field and half its width along x; set by the field.
    engine::Vector3 Center;
    float Radius = 0;
    // Not spent.
    bool IsActive = true;

    IronMine() = default;
    // A copy takes the editor values; its own state starts afresh when it wakes.
    IronMine(const IronMine& other);

    // Pieces broken off so far: the index of the next piece.
    int MineLevel() const { return _mineLevel; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;

private:
    static constexpr float kRegrowDelay = 0.25f;  // seconds from regrowth to the pieces showing

    // The strike of a staying zone; true when it broke a piece off.
    bool Strike(float shakeStrength);
    void RecoverIrons();

    engine::Handle<DynamicTrigger> _triggerCollider;
    float _mineTimer = 0;     // seconds of contact since the last strike
    float _recoverTimer = 0;  // seconds since the mine was spent
    int _mineLevel = 0;
    int _hitAmount = 0;  // strikes on the current piece
};
