#pragma once
// The templates of the player subsystem, one for every level: the character, its spawner and
// the camera rig. Levels place copies (the character directly or through the spawner) and set
// the scene references (the camera's followed object, the spawn points).

#include <memory>

#include "platform/animation/animator_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace Players {

// The character's state machine: bools "Running", "Idle", "Stacking", "Harvesting", "Cropping",
// "Mining". States "Idle" (default) and "Run", their clothing-carrying twins "StackIdle" and
// "StackRun" (which show the clothing stack), and "Harvest", "Crop", "Mine" (which show their
// tool), entered from any state while their flag is on. Every state keeps "Stacking" in step.
std::shared_ptr<engine::AnimatorController> BuildPlayerAnimatorController();

// "Player", tagged "Player": body (upright physics body without gravity, solid capsule), visual
// model with the three tools (off), harvesting zone "Collector", the resource stack's anchor on
// the back and the clothing stack's anchor in front, each with its full sign, the dust effect
// (off), the joystick, the avoidance body and the animator.
engine::GameObject& BuildPlayerTemplate(engine::Engine& engine);

// "PlayerSpawner" making copies of `playerTemplate` (the object BuildPlayerTemplate made).
engine::GameObject& BuildPlayerSpawnerTemplate(engine::Engine& engine, engine::GameObject& playerTemplate);

// "Main Camera", tagged "MainCamera": the camera pitched 45 degrees down with the
// CameraController.
engine::GameObject& BuildCameraRigTemplate(engine::Engine& engine);

}  // namespace Players
