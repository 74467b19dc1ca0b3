#pragma once
// The player subsystem's kinds for level files: its component kinds with their editor fields, the
// spawner "PlayerSpawner" and the camera rig "CameraRig". The character itself (kind "Player")
// also carries the harvesting zone's listener of the resource sources, so the layer above both
// registers it, building it with BuildCharacter and then adding that listener.

#include <memory>

#include "platform/animation/animator_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/level/kinds_fwd.h"

namespace Players {

// Pass to engine::level::Kinds::Use.
void RegisterKinds(engine::level::Kinds& kinds);

// The character's state machine: bools "Running", "Idle", "Stacking", "Harvesting", "Cropping",
// "Mining". States "Idle" (default) and "Run", their clothing-carrying twins "StackIdle" and
// "StackRun" (which show the clothing stack), and "Harvest", "Crop", "Mine" (which show their
// tool), entered from any state while their flag is on. Every state keeps "Stacking" in step.
std::shared_ptr<engine::AnimatorController> BuildPlayerAnimatorController();

// The character into `root`, tagged "Player": body (upright physics body without gravity, solid
// capsule), visual model with the three tools (off), harvesting zone "Collector" (tag
// "Collector"), the resource stack's anchor on the back and the clothing stack's anchor in front,
// each with its full sign, the dust effect (off), the joystick, the avoidance body and the
// animator.
void BuildCharacter(engine::Engine& engine, engine::GameObject& root);

}  // namespace Players
