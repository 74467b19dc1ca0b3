#pragma once
// The player's level number in the engine's key-value store (1-based; absent means 1), and the
// level that the level's save file belongs to.

#include <string_view>

namespace Players::Stores {

class PlayerLevelStore {
public:
    static constexpr std::string_view CurrentLevelKey = "CurrentLevelInt";
    // The level that the save file on disk belongs to, stored by the level change that leaves it
    // behind; absent means the level played (a player's save from before it was recorded).
    static constexpr std::string_view SavedLevelKey = "SavedLevel";

    // The stored level, 1 when absent.
    static int GetCurrentLevel();
    // Stores GetCurrentLevel() + 1.
    static void SetNextLevel();
    // The stored SavedLevelKey, GetCurrentLevel() when absent.
    static int GetSavedLevel();
};

}  // namespace Players::Stores
