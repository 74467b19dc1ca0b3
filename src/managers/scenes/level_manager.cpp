/*
 * Turns the stored level number into a scene name and hands it to the loading scene. LoadScene and
 * TryLoadTestScene choose the name and both end in LoadLoaderFor, which publishes it in
 * CurrentLoadingSceneName and holds CanLoad false until the loading scene starts. LoadCurrentLevel
 * bypasses that path and reloads the active scene directly.
 */
#include "managers/scenes/level_manager.h"

#include <algorithm>
#include <cctype>

#include "foundation/data/data_stores.h"
#include "managers/global_consts.h"
#include "managers/stores/player_level_store.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/level/kinds.h"

namespace Managers {
namespace {
// An empty string counts as blank. The unsigned char matters because std::isspace is undefined for
// negative values, which plain char can produce for non-ASCII bytes.
bool IsBlank(const std::string& text) {
    for (unsigned char c : text)
        if (!std::isspace(c)) return false;
    return true;
}
}  // namespace

void LevelManager::Start() {
    if (_testSceneIndex != -1 && _testSceneIndex >= static_cast<int>(allScenes.size())) _testSceneIndex = -1;
}

void LevelManager::LoadScene() {
    using Players::Stores::PlayerLevelStore;
    int level = PlayerLevelStore::GetCurrentLevel();
    if (level < 1) {
        engine::Log::Warning("LevelManager: stored level " + std::to_string(level) + " under \"" +
                                 std::string(PlayerLevelStore::CurrentLevelKey) + "\" is below 1; loading level 1",
                             &gameObject());
        level = 1;
    }
    if (allScenes.empty()) {
        engine::Log::Error("LevelManager: allScenes is empty; there is no level scene to load", &gameObject());
        return;
    }
    // Levels count from 1 and entries from 0: with 10 scenes, level 10 takes entry 9 and level 11
    // is drawn at random.
    const std::string scene =
        level > static_cast<int>(allScenes.size()) ? GetRandomScene() : allScenes[static_cast<std::size_t>(level - 1)];
    // Listed scenes are remembered too, so the first random draw after the list also tries to
    // avoid the level just played.
    _lastRandomScene = scene;
    LoadLoaderFor(scene);
}

int LevelManager::GetGameLevel() { return std::max(1, Players::Stores::PlayerLevelStore::GetCurrentLevel()); }

void LevelManager::LoadLoaderFor(const std::string& requestedScene) {
    if (!CanLoad) return;
    CanLoad = false;
    // Must be set before the loading scene starts, since its component reads the name in Start.
    CurrentLoadingSceneName = requestedScene;
    if (!engine().LoadScene(Utility::GlobalConsts::LoadSceneName)) {
        // No loading scene: nothing will ever start it and set CanLoad again.
        CanLoad = true;
    }
}

std::string LevelManager::RandomScene() const {
    if (allScenes.empty()) return {};
    return allScenes[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(allScenes.size())))];
}

std::string LevelManager::GetRandomScene() {
    std::string scene = RandomScene();
    // With 4 scenes, the second draw lowers the chance of a repeat from 1/4 to 1/16.
    if (scene == _lastRandomScene) scene = RandomScene();
    engine::Log::Info("Load Random Scene", &gameObject());
    return scene;
}

void LevelManager::LoadCurrentLevel() { engine().LoadScene(engine().activeScene().buildIndex()); }

void LevelManager::SetTestScene(std::optional<int> index) {
    _testSceneIndex = index && *index < static_cast<int>(allScenes.size()) ? *index : -1;
}

bool LevelManager::TryLoadTestScene() {
    // A scene name from the editor configuration takes precedence over _testSceneIndex.
    std::string scene = Utilities::Data::EditorConfigManager::GetTestScene().first;
    if (IsBlank(scene)) {
        if (_testSceneIndex < 0) return false;
        if (_testSceneIndex >= static_cast<int>(allScenes.size())) {
            engine::Log::Error("LevelManager: test scene index " + std::to_string(_testSceneIndex) +
                                   " is beyond allScenes (" + std::to_string(allScenes.size()) + " entries)",
                               &gameObject());
            return false;
        }
        scene = allScenes[static_cast<std::size_t>(_testSceneIndex)];
    }
    LoadLoaderFor(scene);
    return true;
}

void LevelManager::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<LevelManager>("LevelManager")
        .Field("allScenes", &LevelManager::allScenes, engine::level::SceneNames())
        .Field("_testSceneIndex", &LevelManager::_testSceneIndex, engine::level::Range{-1, 1000});
}

}  // namespace Managers
