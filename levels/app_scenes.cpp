/*
 * Gathers the levels the app may load, checks them and registers them with the engine. Sources are
 * layered by name: built-in levels, then files from disk, then the test scene's file, the later
 * taking the place of the earlier. The main scene is handled first, because its level list decides
 * which others are needed. Registration comes last, so an error on the way returns with no level
 * registered.
 */
#include "levels/app_scenes.h"

#include <algorithm>
#include <set>

#include "foundation/data/data_stores.h"
#include "levels/game_kinds.h"
#include "managers/global_consts.h"

namespace Levels {
namespace {

using engine::level::LevelError;
using engine::level::LevelSource;

// The built-in levels with the files from disk in place of those of the same name.
std::vector<LevelSource> Sources(const AppScenes& scenes) {
    // A copy of its own, so replacing entries does not touch the built-in levels.
    std::vector<LevelSource> sources = BuiltInLevels();
    for (const LevelSource& file : scenes.files) {
        // A replaced level keeps its position, and of two files with the same name the later wins.
        auto same =
            std::find_if(sources.begin(), sources.end(), [&](const LevelSource& s) { return s.name == file.name; });
        if (same != sources.end())
            *same = file;
        else
            sources.push_back(file);
    }
    return sources;
}

// The scene that the development test-scene setting names: a level file (a path ending in
// ".json", registered under the setting's scene name, else the file's) or a level by name.
struct TestScene {
    std::string name;
    // Empty when the setting only names a level; otherwise the outcome of reading the file, which
    // may be an error.
    std::optional<engine::level::SourceResult> file;
};
std::optional<TestScene> ConfiguredTestScene() {
    auto [name, path] = Utilities::Data::EditorConfigManager::GetTestScene();
    // A path with any other ending is ignored and the name alone decides; with no name either,
    // there is no test scene.
    if (!path.ends_with(".json")) {
        if (name.empty()) return std::nullopt;
        return TestScene{std::move(name), std::nullopt};
    }
    engine::level::SourceResult read = engine::level::ReadSource(path);
    if (read.source && !name.empty()) read.source->name = name;
    // Follows the renaming above, so on success it equals the source's own name. After a failed
    // read only the setting's name is left, which may be empty.
    std::string scene = read.source ? read.source->name : name;
    return TestScene{std::move(scene), std::move(read)};
}

}  // namespace

// Null when no built-in level has exactly this name. The pointer refers into the built-in list, so
// nothing is handed over to the caller.
const LevelSource* BuiltInLevel(std::string_view name) {
    for (const LevelSource& level : BuiltInLevels())
        if (level.name == name) return &level;
    return nullptr;
}

std::optional<LevelError> RegisterAppScenes(engine::Engine& engine, const AppScenes& scenes) {
    GameKinds(engine);
    std::vector<LevelSource> sources = Sources(scenes);
    std::optional<std::string> testScene;
    if (std::optional<TestScene> test = ConfiguredTestScene()) {
        testScene = test->name;
        if (test->file) {
            // A test file that cannot be read stops the whole registration, even if every other
            // level is good.
            if (test->file->error) return test->file->error;
            // Removing the old entry first keeps names unique, so a lookup cannot find the
            // replaced level. A test file named like the main scene takes its place too.
            std::erase_if(sources, [&](const LevelSource& s) { return s.name == test->name; });
            sources.push_back(std::move(*test->file->source));
        }
    }
    // Collected after all replacements, and covers every source, including levels that end up not
    // being registered.
    std::set<std::string> names;
    for (const LevelSource& s : sources) names.insert(s.name);
    // Returns an iterator into the sources, so the list must not change from here on.
    auto source = [&](std::string_view name) {
        return std::find_if(sources.begin(), sources.end(), [&](const LevelSource& s) { return s.name == name; });
    };

    // Main first: it gives the level order.
    const std::string mainName(Utility::GlobalConsts::MainSceneName);
    if (source(mainName) == sources.end()) return LevelError{"levels/" + mainName + ".json", {}, {}, "missing"};
    // Parsed and checked in two steps, so that the level list can be changed in between and the
    // check sees the final value.
    engine::level::LevelResult main = engine::level::Parse(GameKinds(engine), *source(mainName), &names);
    if (main.error) return main.error;
    // A list given by the caller overwrites the one in the main scene; an empty one leaves the
    // main scene's list in force.
    std::vector<std::string> order = scenes.levels;
    if (!order.empty()) {
        if (auto error = main.level->SetField(GameKinds(engine), GameManagerObjectName, "LevelManager", "allScenes",
                                              engine::level::Json(order)))
            return error;
    } else if (auto listed = main.level->FieldValue(GameManagerObjectName, "LevelManager", "allScenes")) {
        order = listed->get<std::vector<std::string>>();
    }
    if (auto error = engine::level::Check(engine, *main.level)) return error;

    // The loading scene is always included, and repeats are dropped: an order of A, B, A gives the
    // loading scene, A, B.
    std::vector<std::string> rest = {std::string(Utility::GlobalConsts::LoadSceneName)};
    for (const std::string& level : order)
        if (std::find(rest.begin(), rest.end(), level) == rest.end()) rest.push_back(level);
    // A test scene that names no level is left for the loading to report, as without level files.
    if (testScene && *testScene != mainName && source(*testScene) != sources.end() &&
        std::find(rest.begin(), rest.end(), *testScene) == rest.end())
        rest.push_back(*testScene);

    std::vector<engine::level::Level> checked;
    checked.push_back(std::move(*main.level));
    for (const std::string& name : rest) {
        auto it = source(name);
        // Unlike a test scene without a source, a level in the order that has none is an error.
        if (it == sources.end()) return LevelError{"levels/" + name + ".json", {}, {}, "there is no such level file"};
        engine::level::LevelResult result = engine::level::Load(engine, *it, &names);
        if (result.error) return result.error;
        checked.push_back(std::move(*result.level));
    }
    auto& registered = engine::level::LevelScenes::Of(engine);
    for (engine::level::Level& level : checked) registered.Register(std::move(level));
    return std::nullopt;
}

// Adds a single level outside the app's set. No scene names are passed to the load here, and a
// level that fails is not registered.
std::optional<LevelError> RegisterLevel(engine::Engine& engine, const LevelSource& source) {
    engine::level::LevelResult result = engine::level::Load(engine, source);
    if (result.error) return result.error;
    engine::level::LevelScenes::Of(engine).Register(std::move(*result.level));
    return std::nullopt;
}

}  // namespace Levels
