#pragma once
// The production subsystem's kinds for level files: its component kinds with their editor fields
// (the machines' piles as records), the names of ClothType, and the templates of the clothing
// items ("Tshirt", "Robes", "Pullover", "Jacket", each its own pool), the cloth machines
// ("ClothMachine", "DoubleClothMachine"), the machine manager and the trashcan.

#include "platform/level/kinds_fwd.h"

namespace Production {

// Pass to engine::level::Kinds::Use, after the carried stacks' kinds (ResourceType).
void RegisterKinds(engine::level::Kinds& kinds);

}  // namespace Production
