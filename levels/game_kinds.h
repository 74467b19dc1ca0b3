#pragma once
// The game's kinds for level files: every subsystem's component kinds and the game's templates.
// A subsystem with kinds of its own adds its registration function to RegisterGameKinds.

#include "platform/core/engine.h"
#include "platform/level/kinds_fwd.h"

namespace Levels {

// The engine's kinds with every game subsystem's kinds and templates added.
engine::level::Kinds& GameKinds(engine::Engine& engine);

// Every game kind; pass to engine::level::Kinds::Use (GameKinds does).
void RegisterGameKinds(engine::level::Kinds& kinds);

// The character (kind "Player"): the player subsystem's character with the harvesting zone's
// listener of the resource sources, which the player subsystem cannot see.
void RegisterCharacterKind(engine::level::Kinds& kinds);

// The templates of the app's own scenes: the persistent managers and screens of "Main", and the
// plain pieces of a level.
void RegisterMainSceneKinds(engine::level::Kinds& kinds);
void RegisterLevelKinds(engine::level::Kinds& kinds);

}  // namespace Levels
