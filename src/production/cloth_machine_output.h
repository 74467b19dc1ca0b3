#pragma once
// The pickup zone of one output pile: while the player stands in it, the top item of the pile
// goes onto the player's clothing stack every ClothCollectDelay seconds (physics steps).

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/level/kinds_fwd.h"
#include "platform/physics/collider.h"
#include "platform/physics/trigger_listener.h"
#include "production/cloth_machine.h"

class ClothMachineOutput : public engine::Component, public engine::TriggerListener {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    // The pile served; written by the owning machine at its creation, valid while it lives.
    ClothMachine::StackOutput* StackOutput = nullptr;
    float ClothCollectDelay = 0.15f;  // seconds between two pickups

    // The top item of the pile onto the player's clothing stack, unless it is full or the pile
    // is empty.
    void CollectCloth();

protected:
    void OnTriggerStay(engine::Collider& other) override;

private:
    float _collectTimer = 0;  // seconds towards the next pickup; kept across visits
};
