#pragma once
// The app's scenes: "Main" with the persistent managers and the five screen groups, the loading
// scene "LoadScene" with its progress fill, and plain test levels with a LevelInfo each.
//
// Objects that a front end, a test or the autopilot taps or reads are named below.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"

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

struct AppScenes {
    // The level scenes in level order (entry 0 is level 1); each is a plain test level.
    std::vector<std::string> levels = {"Level1", "Level2", "Level3"};
};

// Registers "Main", "LoadScene" and the levels, in that order, under the next build indices.
void RegisterAppScenes(engine::Engine& engine, const AppScenes& scenes = {});

// The scene builders, for scenes registered by hand.
void BuildMainScene(engine::Engine& engine, const std::vector<std::string>& levels);
void BuildLoadScene(engine::Engine& engine);
void BuildTestLevel(engine::Engine& engine, const std::string& name);

}  // namespace Levels
