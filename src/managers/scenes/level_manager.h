#pragma once
// Maps the stored level number to a level scene and loads it through the loading scene. Levels
// beyond the list are played as random level scenes, avoiding an immediate repeat where a
// second draw allows.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine_scoped.h"
#include "platform/level/kinds_fwd.h"

namespace Managers {

class LevelManager : public engine::Component {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    // The scene that the loading scene is to load.
    static inline engine::EngineScoped<std::string> CurrentLoadingSceneName;
    // False from a load request until the loading scene has started; guards against a second
    // request while a load is under way.
    static inline engine::EngineScoped<bool> CanLoad{true};

    // The level scenes in level order; entry 0 is level 1. Editor data.
    std::vector<std::string> allScenes;

    // Loads the scene of the stored level (a random one beyond the list) through the loading scene.
    void LoadScene();
    // The level being played: the stored level number, 1 when it is below 1 (as LoadScene plays it).
    static int GetGameLevel();
    // Goes to the loading scene, which then loads requestedScene; ignored while a load is under way.
    void LoadLoaderFor(const std::string& requestedScene);
    // One draw, redrawn once when it repeats the last choice. Empty when there are no scenes.
    std::string GetRandomScene();
    // A uniform draw over allScenes. Empty when there are no scenes.
    std::string RandomScene() const;
    // Reloads the active scene.
    void LoadCurrentLevel();

    // Development hooks for starting with a test scene (see Utilities::Data::EditorConfigManager).
    bool TryLoadTestScene();
    void SetTestScene(std::optional<int> index);
    void SetAllScenes(std::vector<std::string> scenes) { allScenes = std::move(scenes); }
    int testSceneIndex() const { return _testSceneIndex; }
    const std::string& lastRandomScene() const { return _lastRandomScene; }

protected:
    void Start() override;

private:
    int _testSceneIndex = -1;  // index into allScenes, or -1 for none
    std::string _lastRandomScene;
};

}  // namespace Managers
