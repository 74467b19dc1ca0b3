#pragma once
// A cloth machine: pulls matching resources off the bottom of the player's resource stack onto
// its input piles while the player stands in its zone, and, one cycle at a time, turns one item
// of every input into one clothing item on each output pile. Its trigger collider's object is
// tagged "ClothMachine" (workers test it) and the machine is cached under that collider while
// enabled, and listed by ClothMachineManager.
//
// Timing: takes happen on physics steps, after the visit wait (0.75 s of the current visit) and
// then every ResourceTakeDelay; production runs each frame. A cycle consumes at its start and
// lands its clothing ClothCreateDelay / 2 later; the next cycle starts about ClothCreateDelay
// after the last one started, and never while an input pile is empty.

#include <array>
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine_scoped.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/level/kinds_fwd.h"
#include "platform/physics/collider.h"
#include "platform/physics/trigger_listener.h"
#include "production/clothing.h"
#include "stacks/resource_type.h"
#include "stacks/stack_item.h"

class ClothMachineOutput;

class ClothMachine : public engine::Component, public engine::TriggerListener {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    // One input pile, bottom first.
    struct StackInput {
        std::vector<engine::Handle<StackItem>> StackItemList;
        engine::Handle<engine::Transform> InputPoint;    // where a consumed item starts its flight in
        engine::Handle<engine::Transform> ConvertPoint;  // where it ends and vanishes
        engine::Handle<engine::Transform> StackPoint;    // base of the pile
        ResourceType InputType = ResourceType::Cotton;
    };
    // One output pile, bottom first.
    struct StackOutput {
        engine::Handle<Clothing> ClothingTemplate;  // its object name is the pool name
        std::vector<engine::Handle<Clothing>> ClothList;
        engine::Handle<ClothMachineOutput> Output;       // the pile's pickup zone
        engine::Handle<engine::Transform> OutputPoint;   // where a new item ends its flight out
        engine::Handle<engine::Transform> ConvertPoint;  // where a new item is made
        engine::Handle<engine::Transform> StackPoint;    // base of the pile
    };

    std::vector<StackInput> StackInputList;
    std::vector<StackOutput> StackOutputList;
    int StackInputLimit = 6;         // items per input pile
    int StackOutputLimit = 10;       // items per output pile
    float ResourceTakeDelay = 0.2f;  // seconds between two takes from the player
    // Seconds of one production cycle; a change takes effect with the next cycle.
    float ClothCreateDelay = 1.0f;
    float StackHeightModifier = 0.3f;  // world units between two items of a pile
    // The machine's own collider, found on its object at creation.
    engine::Handle<engine::Collider> TriggerCollider;

    // Clothing items made by every machine since the engine started, by Clothing::ClothType.
    static inline engine::EngineScoped<std::array<long long, 4>> Made;

    // The StackPoint of the first input that takes `type`, or nothing.
    std::optional<engine::Transform*> GetInputOfType(ResourceType type) const;
    // Moves every pile's items, in order, onto the pile of the same index of `clothMachine`,
    // where they show again 1.5 s later. The replacement has at least as many inputs and outputs.
    void UpgradeMachine(ClothMachine& clothMachine);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    static constexpr float kVisitWait = 0.75f;  // seconds of the current visit before any take

    void TakeResources();
    void SetStackPositions();
    void Produce();
    void ConsumeStep();
    void ProduceStep(float flight);

    float _resourceTimer = 0;  // seconds towards the next take; kept across visits
    float _clothTimer = 0;     // seconds towards the next cycle; frozen while an input is empty
    float _initialDelay = 0;   // seconds of the current visit
};
