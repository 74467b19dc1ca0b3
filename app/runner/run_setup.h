#pragma once
// What a program that plays the game is pointed at (its --level and --data options), checked the
// same way for the headless runner and the desktop client.

#include <optional>
#include <string>
#include <variant>

#include "levels/app_scenes.h"

namespace Runner {

// The scenes to play: the built-in ones, with the level asked for as the only level (a built-in
// level by name, or a level file by a path ending in .json); empty `level`: the built-in ones as
// they are. Else what is wrong, in one line (a level file's problem as the level loader words it).
std::variant<Levels::AppScenes, std::string> ScenesFor(const std::string& level);

// The data folder must be a folder the run can write to; made when it is missing. Empty when it
// is, else what is wrong.
std::optional<std::string> PrepareDataFolder(const std::string& path);

}  // namespace Runner
