#pragma once
// The templates of the workers subsystem, built in code as recipes: a worker of each kind
// (navigation agent, destination feeder, kinematic body with its body zone, animator with the
// tool hook, carried stack on its back, visual model with its tool, harvesting zone "Collector"
// tagged "WorkerCollector") and a hiring point of each kind (trigger zone, "SpawnPoint", lock
// sign "LockedUI", ring "Disc", and a screen canvas with the hire button "RewardedButton", off,
// and its close button "CloseButton"). A hiring point made from its kind hires copies of the
// shared worker template of the matching kind; a level sets its fields and may name another
// worker template.

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/level/kinds_fwd.h"

class SheepWorker;
class CottonWorker;
class IronWorker;
class SheepWorkerSpawner;
class CottonWorkerSpawner;
class IronWorkerSpawner;

namespace WorkersTemplates {

// A worker's state machine: bools "Move", "Idle" (on by default), its harvesting flag and
// "Stacking", trigger "Cheer"; states "Idle", "Walk", "Work" (entered while the flag is on,
// showing the tool) and "Cheer" (0.75 s). Each worker's hand hook keeps "Stacking" in step.
void BuildSheepWorker(engine::Engine& engine, engine::GameObject& root);
void BuildCottonWorker(engine::Engine& engine, engine::GameObject& root);
void BuildIronWorker(engine::Engine& engine, engine::GameObject& root);

SheepWorker& MakeSheepWorker(engine::Engine& engine);
CottonWorker& MakeCottonWorker(engine::Engine& engine);
IronWorker& MakeIronWorker(engine::Engine& engine);

// Hiring points hiring copies of `worker`.
SheepWorkerSpawner& MakeSheepWorkerSpawner(engine::Engine& engine, SheepWorker& worker);
CottonWorkerSpawner& MakeCottonWorkerSpawner(engine::Engine& engine, CottonWorker& worker);
IronWorkerSpawner& MakeIronWorkerSpawner(engine::Engine& engine, IronWorker& worker);

// Component kinds and object kinds for level files; pass to engine::level::Kinds::Use.
void RegisterKinds(engine::level::Kinds& kinds);

}  // namespace WorkersTemplates
