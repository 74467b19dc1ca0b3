#include "managers/scenes/load_sceen_loader.h"

#include <algorithm>

#include "managers/scenes/level_manager.h"
#include "platform/core/engine.h"
#include "platform/level/kinds.h"

namespace SceneLoaders {

float LoadSceenLoader::FillFor(float progress) { return std::clamp(progress / 0.9f, 0.0f, 1.0f); }

void LoadSceenLoader::SetFill(float amount) {
    if (engine::Image* fill = slider.get()) fill->SetFillAmount(amount);
}

void LoadSceenLoader::Start() {
    if (!slider) engine::Log::Warning("LoadSceenLoader: slider is not set; the progress is not shown", &gameObject());
    SetFill(0);
    Managers::LevelManager::CanLoad = true;
    // The engine keeps no unreferenced assets, so there is nothing to collect before the load.
    const std::string& scene = Managers::LevelManager::CurrentLoadingSceneName;
    _operation = engine().LoadSceneAsync(scene);
    if (!_operation) {
        engine::Log::Error("LoadSceenLoader: cannot load the requested scene '" + scene + "'", &gameObject());
        return;
    }
    _running = true;
    Step();
}

void LoadSceenLoader::Update() {
    if (_running) Step();
}

void LoadSceenLoader::Step() {
    if (_operation->isDone()) {
        // Nothing to release or collect once the new scene is in: the engine frees the old scene
        // with its objects.
        _running = false;
        _operation.reset();
        return;
    }
    SetFill(FillFor(_operation->progress()));
}

void LoadSceenLoader::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<LoadSceenLoader>("LoadSceenLoader").Field("slider", &LoadSceenLoader::slider);
}

}  // namespace SceneLoaders
