/*
 * Finds the machine that most needs a resource by comparing the input piles of the listed
 * machines. The list is filled at creation with machines that are already enabled, and the search
 * reads the pile sizes afresh on each call.
 */
#include "production/cloth_machine_manager.h"

#include <algorithm>
#include <limits>

#include "platform/core/engine.h"
#include "platform/level/kinds.h"
#include "production/cloth_machine.h"

void ClothMachineManager::Awake() {
    Instance = this;
    // Looked up before adding, so a machine that is already listed does not get a second entry.
    for (ClothMachine* machine : engine().FindObjectsOfType<ClothMachine>())
        if (machine->isActiveAndEnabled() &&
            std::find(ClothMachineList.begin(), ClothMachineList.end(), machine) == ClothMachineList.end())
            ClothMachineList.emplace_back(machine);
}

ClothMachine* ClothMachineManager::GetAvailableClothMachineOfType(ResourceType type) const {
    ClothMachine* best = nullptr;
    // Starts at the largest size so that any real pile beats it. Only a strictly smaller pile
    // replaces the best: sizes 4, 2, 2 give the second machine.
    std::size_t fewest = std::numeric_limits<std::size_t>::max();
    for (const auto& handle : ClothMachineList) {
        ClothMachine* machine = handle.get();
        if (!machine) continue;
        for (const ClothMachine::StackInput& input : machine->StackInputList) {
            if (input.InputType != type || input.StackItemList.size() >= fewest) continue;
            fewest = input.StackItemList.size();
            best = machine;
        }
    }
    return best;
}

void ClothMachineManager::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<ClothMachineManager>("ClothMachineManager");
}
