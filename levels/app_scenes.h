#pragma once
// The app's scenes, all made from level files (levels/*.json, built into the program): "Main"
// with the persistent managers and the five screen groups, the loading scene "LoadScene" with its
// progress fill, and the level scenes in the order Main's LevelManager lists them.
//
// Objects that a front end, a test or the autopilot taps or reads are named below.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "levels/game_kinds.h"
#include "platform/core/engine.h"
#include "platform/level/level.h"

namespace Levels {

// Buttons.
inline constexpr std::string_view StartButtonName = "StartButton";  // menu: SetGame
inline constexpr std::string_view NextLevelButtonName =
    "NextLevelButton";                                                    // level complete, whole screen: LoadNextLevel
inline constexpr std::string_view TryAgainButtonName = "TryAgainButton";  // game over: LoadCurrentLevel
inline constexpr std::string_view SettingsButtonName = "SettingsButton";  // menu: settings window and backdrop
inline constexpr std::string_view SoundButtonName = "SoundButton";
inline constexpr std::string_view VibrationButtonName = "VibrationButton";
// Readouts.
inline constexpr std::string_view LoadingFillName = "LoadingFill";  // the loading scene's filled image
inline constexpr std::string_view LevelLabelName = "LevelLabel";    // the game screen's "LEVEL n"
// The object of Main.json that carries the LevelManager.
inline constexpr std::string_view GameManagerObjectName = "GameManager";

struct AppScenes {
    // The level scenes in level order (entry 0 is level 1); empty: the order in Main.json.
    std::vector<std::string> levels;
    // Level files read from disk; one named like a built-in level replaces it.
    std::vector<engine::level::LevelSource> files;
};

// The level files built into the program, in file-name order.
const std::vector<engine::level::LevelSource>& BuiltInLevels();
// The built-in level of that name, or null.
const engine::level::LevelSource* BuiltInLevel(std::string_view name);

// Checks every level first, then registers "Main", "LoadScene" and the levels, in that order,
// under the next build indices; a level file named by the development test-scene setting
// (EditorConfig.json, TestScenePath ending in ".json") is registered after them under
// TestSceneName. On a problem nothing is registered and the problem is returned.
std::optional<engine::level::LevelError> RegisterAppScenes(engine::Engine& engine, const AppScenes& scenes = {});

// Checks one level and registers it as a scene of its own; nothing is registered on a problem.
std::optional<engine::level::LevelError> RegisterLevel(engine::Engine& engine,
                                                       const engine::level::LevelSource& source);

}  // namespace Levels
