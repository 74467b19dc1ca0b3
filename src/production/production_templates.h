#pragma once
// The templates of the production subsystem, built in code: clothing items, cloth machines with
// their piles and pickup zones, the machine manager and the trashcan. Each call makes a new
// template in the running engine; pooled copies keep its object name. Levels place copies and
// move the child points where the model wants them.

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "production/clothing.h"
#include "stacks/resource_type.h"

class ClothMachine;
class ClothMachineManager;
class Trashcan;

namespace ProductionTemplates {

// A clothing item named `name` (its pool name): a small trigger box and a visible model.
Clothing& MakeClothing(engine::Engine& engine, const std::string& name, Clothing::ClothType type);

// A machine tagged "ClothMachine" with a 3 x 3 trigger zone at its feet; input i has its pile
// on the left (x = -2.2) and its flight from above the machine into its middle; output i has its
// pile and pickup zone "Output<i>" (1.5 x 1.5) on the right, at x = 3 + 2 i, outside the zone.
ClothMachine& MakeClothMachine(engine::Engine& engine, const std::string& name, const std::vector<ResourceType>& inputs,
                               const std::vector<Clothing*>& outputs);

ClothMachineManager& MakeClothMachineManager(engine::Engine& engine);

// A can with a 2 x 2 trigger zone, its mouth "Trash" 1 unit up and its lid "Lid".
Trashcan& MakeTrashcan(engine::Engine& engine);

}  // namespace ProductionTemplates
