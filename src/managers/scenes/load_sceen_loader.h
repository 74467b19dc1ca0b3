#pragma once
// The loading scene's component: loads LevelManager::CurrentLoadingSceneName asynchronously and
// shows the progress on a filled image. The fill reaches 1 when the engine's load progress
// reaches 0.9 (the point where the new scene is ready to swap in).

#include <memory>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/level/kinds_fwd.h"
#include "platform/ui/graphic.h"

namespace SceneLoaders {

class LoadSceenLoader : public engine::Component {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    // Fill amount 0..1 shows the progress.
    engine::Handle<engine::Image> slider;

    // The fill shown for an engine load progress (0..0.9 while loading): clamp01(progress / 0.9).
    static float FillFor(float progress);
    // True from the start of the loading routine until the load has finished.
    bool isLoading() const { return _running; }

protected:
    void Start() override;
    void Update() override;

private:
    void SetFill(float amount);
    // One resumption of the loading routine.
    void Step();

    std::shared_ptr<engine::AsyncOperation> _operation;
    bool _running = false;
};

}  // namespace SceneLoaders
