#pragma once
// The resource sources' kinds for level files: their component kinds with their editor fields,
// and the templates of the items ("Wool", "Cotton", "Iron"), the sources ("Sheep", "CottonPlant",
// "IronMine") and the fields that lay them out ("SheepField", "CottonField", "IronField"). A
// source's template references point to the shared template of the kind they name, so the pools
// of a scene copy one template per kind.

#include <memory>

#include "platform/animation/animator_controller.h"
#include "platform/core/game_object.h"
#include "platform/level/kinds_fwd.h"

namespace Sources {

// Pass to engine::level::Kinds::Use.
void RegisterKinds(engine::level::Kinds& kinds);

// Bools "Idle" (on by default) and "Move", trigger "Jump".
std::shared_ptr<const engine::AnimatorController> SheepAnimator();

// Puts the Collector listener on the harvesting zone (the child "Collector") of a character made
// by the player subsystem's BuildCharacter, driving that character's controller.
void AddPlayerCollector(engine::GameObject& character);

}  // namespace Sources
