#pragma once
// The level's list of enabled cloth machines, in the order they were enabled, and the answer to
// "which machine needs this resource most" for the workers.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine_scoped.h"
#include "platform/core/object.h"
#include "platform/level/kinds_fwd.h"
#include "stacks/resource_type.h"

class ClothMachine;

class ClothMachineManager : public engine::Component {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    // The last manager created; empty before one is and with every fresh engine.
    static inline engine::EngineScoped<engine::Handle<ClothMachineManager>> Instance;

    std::vector<engine::Handle<ClothMachine>> ClothMachineList;

    // The listed machine whose input of `type` holds the fewest items (the earliest on a tie, a
    // full pile included); nullptr when no listed machine takes `type`.
    ClothMachine* GetAvailableClothMachineOfType(ResourceType type) const;

protected:
    // Also lists the machines enabled before the manager existed, in scene order.
    void Awake() override;
};
