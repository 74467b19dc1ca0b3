#pragma once
// The player's level number in the engine's key-value store (1-based; absent means 1).

#include <string_view>

namespace Players::Stores {

class PlayerLevelStore {
public:
    static constexpr std::string_view CurrentLevelKey = "CurrentLevelInt";

    // The stored level, 1 when absent.
    static int GetCurrentLevel();
    // Stores GetCurrentLevel() + 1.
    static void SetNextLevel();
};

}  // namespace Players::Stores
