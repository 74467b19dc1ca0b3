/*
 * Reads and advances the level number in the current engine's key-value store, caching nothing, so
 * each call sees the latest stored value.
 */
#include "managers/stores/player_level_store.h"

#include <limits>

#include "platform/core/engine.h"

namespace Players::Stores {

int PlayerLevelStore::GetCurrentLevel() { return engine::Engine::Current().store().GetInt(CurrentLevelKey, 1); }

int PlayerLevelStore::GetSavedLevel() {
    return engine::Engine::Current().store().GetInt(SavedLevelKey, GetCurrentLevel());
}

void PlayerLevelStore::SetNextLevel() {
    const int level = GetCurrentLevel();
    // Adding 1 to the largest int would be undefined signed overflow, so the level stays where it
    // is.
    if (level == std::numeric_limits<int>::max()) {
        engine::Log::Error("PlayerLevelStore: \"CurrentLevelInt\" is at its largest value and cannot advance");
        return;
    }
    engine::Engine::Current().store().SetInt(CurrentLevelKey, level + 1);
}

}  // namespace Players::Stores
