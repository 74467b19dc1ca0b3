#pragma once
// A sheep on its pasture: it wanders from cell to cell, and a harvesting zone that stays next to
// it shears it. Every CropDelay seconds of contact is one hit (the sheep stops, jumps and shakes);
// every HitAmount hits cut a random tuft and throw WoolSpawnAmount wool items, onto the grass
// around it for the player, to the worker for a worker. Sheared bare it walks on, ignores zones,
// and RecoverDelay seconds later all its tufts grow back.
//
// Its object carries the navigation agent, an AIDestinationController, a kinematic body, a
// trigger collider tagged "Sheep" and a DynamicTrigger.

#include <vector>

#include "foundation/grid/grid_cell.h"
#include "foundation/triggers/dynamic_trigger.h"
#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/level/kinds_fwd.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/trigger_listener.h"
#include "sources/base_agent.h"

class SheepField;
class Wool;

class Sheep : public BaseAgent, public engine::TriggerListener {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    // Its pasture; set when spawned.
    engine::Handle<SheepField> Field;
    // Every wool tuft of the model.
    std::vector<engine::Handle<engine::GameObject>> WoolList;
    engine::Handle<Wool> WoolTemplate;
    // Played at a tuft when it is hit.
    engine::Handle<engine::ParticleSystem> CropParticle;
    float CropDelay = 1;      // seconds of contact per hit
    float RecoverDelay = 5;   // seconds from the last tuft cut to regrowth
    int WoolSpawnAmount = 1;  // wool items per tuft cut
    int HitAmount = 3;        // hits per tuft; >= 1
    // Standing time between two walks: whole seconds from x inclusive to y exclusive.
    Vector2Int MoveDelayRange{2, 5};
    // Centre of its pasture and bound of the wool scatter; set by the pasture.
    engine::Vector3 Center;
    float Radius = 0;
    // Has wool to give: false from the last tuft cut until regrowth.
    bool IsActive = true;

    Sheep() = default;
    // A copy takes the editor values; its own state starts afresh when it wakes.
    Sheep(const Sheep& other);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    static constexpr int s_idle = engine::Animator::StringToHash("Idle");
    static constexpr int s_move = engine::Animator::StringToHash("Move");
    static constexpr int s_jump = engine::Animator::StringToHash("Jump");
    static constexpr float kRegrowDelay = 0.25f;  // seconds from regrowth to the tufts showing

    // The hit of a staying zone; the index of the tuft that came off, or -1.
    int Hit(bool byPlayer);
    void RecoverWools();

    std::vector<engine::Handle<engine::GameObject>> _currentWoolList;  // tufts still on the sheep
    engine::Handle<DynamicTrigger> _triggerCollider;
    float _cropTimer = 0;     // seconds of contact since the last hit
    float _moveTimer = 0;     // seconds stood since the last walk order
    float _recoverTimer = 0;  // seconds since the sheep went bare
    float _moveDelay = 0;     // seconds to stand before the next walk
    int _hitAmount = 0;       // hits on the current tuft
};
