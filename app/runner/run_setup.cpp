/*
 * Checks what a run is pointed at before an engine exists, handing problems back as text for the
 * caller to print.
 */
#include "runner/run_setup.h"

#include <unistd.h>

#include <filesystem>
#include <utility>

#include "platform/core/files.h"
#include "platform/level/level.h"

namespace Runner {

std::variant<Levels::AppScenes, std::string> ScenesFor(const std::string& level) {
    Levels::AppScenes scenes;
    if (level.empty()) return scenes;
    // A slash alone also marks a path, so \"levels/Lake\" is read as a file and \"Lake\" is looked
    // up as a built-in name.
    if (level.ends_with(".json") || level.find('/') != std::string::npos) {
        engine::level::SourceResult read = engine::level::ReadSource(level);
        if (read.error) return read.error->What();
        // A Main.json or LoadScene.json from disk replaces that scene; the levels stay as they are.
        if (read.source->name != "Main" && read.source->name != "LoadScene") scenes.levels = {read.source->name};
        // The move comes last because the name tested above belongs to the same source.
        scenes.files.push_back(std::move(*read.source));
        return scenes;
    }
    // These two scenes belong to the start-up and cannot be played as a level, so asking for them
    // by name gets the same answer as an unknown name.
    const bool fixedScene = level == "Main" || level == "LoadScene";
    if (fixedScene || !Levels::BuiltInLevel(level)) {
        std::string known;
        for (const auto& builtIn : Levels::BuiltInLevels())
            if (builtIn.name != "Main" && builtIn.name != "LoadScene") known += " " + builtIn.name;
        return "there is no built-in level '" + level + "' (built-in levels:" + known + ")";
    }
    scenes.levels = {level};
    return scenes;
}

std::optional<std::string> PrepareDataFolder(const std::string& path) {
    // With an error code the filesystem calls report failure instead of throwing.
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_directory(path, ec))
        return "the data folder '" + path + "' is a file, not a folder";
    if (!engine::Files::CreateDirectory(path)) return "cannot create the data folder '" + path + "'";
    // Making files inside a folder needs search permission as well as write permission.
    if (::access(path.c_str(), W_OK | X_OK) != 0) return "the data folder '" + path + "' is not writable";
    return std::nullopt;
}

}  // namespace Runner
