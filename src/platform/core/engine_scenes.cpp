/*
 * Holds the table of registered scenes and replaces the active scene with a newly built one. A
 * load request either runs at once or waits in a single pending slot, where a newer request takes
 * the place of an older one. Step calls AdvanceLoads late in the frame, which counts down an
 * asynchronous load and then hands over to PerformLoad. That tears the old scene down, runs the
 * builder with activation held back, and wakes the result.
 */
#include <algorithm>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/internal/engine_calls.h"
#include "platform/core/log.h"

namespace engine {

// --- Scenes --------------------------------------------------------------------------------

int Engine::RegisterScene(std::string name, SceneBuilder builder) {
    _sceneTable.push_back({std::move(name), std::move(builder)});
    // The build index is the position in the table, so the first scene registered gets 0.
    return static_cast<int>(_sceneTable.size()) - 1;
}

std::optional<int> Engine::BuildIndexOf(std::string_view name) const {
    // With duplicate names the one registered first is found.
    for (std::size_t i = 0; i < _sceneTable.size(); ++i)
        if (_sceneTable[i].name == name) return static_cast<int>(i);
    return std::nullopt;
}

const std::string& Engine::SceneNameAt(int buildIndex) const {
    // A bad index throws std::out_of_range; -1 becomes a huge unsigned value and fails the same
    // check.
    return _sceneTable.at(static_cast<std::size_t>(buildIndex)).name;
}

bool Engine::LoadScene(std::string_view name) {
    auto index = BuildIndexOf(name);
    if (!index) {
        Log::Error("Scene '" + std::string(name) + "' is not registered");
        return false;
    }
    return LoadScene(*index);
}

bool Engine::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return false;
    }
    // Tearing the scene down now could free the objects whose code is asking, so the request
    // waits. True then means accepted, not loaded.
    if (_inFrame || _performingLoad || _hookDepth > 0 || _activeScene->_building || _pendingLoad) {
        if (_pendingLoad && _pendingLoad->operation) _pendingLoad->operation->_cancelled = true;  // superseded
        _pendingLoad = PendingLoad{buildIndex, nullptr, 0};
        return true;
    }
    PerformLoad(buildIndex);
    return true;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string_view name) {
    auto index = BuildIndexOf(name);
    if (!index) {
        Log::Error("Scene '" + std::string(name) + "' is not registered");
        return nullptr;
    }
    return LoadSceneAsync(*index);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->_sceneIndex = buildIndex;
    if (_pendingLoad && _pendingLoad->operation) _pendingLoad->operation->_cancelled = true;  // superseded
    // At least one frame, which also keeps the division in AdvanceLoads away from zero.
    _pendingLoad = PendingLoad{buildIndex, op, std::max(1, _settings.asyncLoadFrames)};
    return op;
}

void Engine::AdvanceLoads() {
    if (!_pendingLoad) return;
    PendingLoad& load = *_pendingLoad;
    if (load.operation && load.framesLeft > 0) {
        // With a total of 3, progress reads 0.3, 0.6 and 0.9 over three calls, and the fourth
        // performs the load.
        --load.framesLeft;
        const int total = std::max(1, _settings.asyncLoadFrames);
        load.operation->_progress = 0.9f * static_cast<float>(total - load.framesLeft) / static_cast<float>(total);
        return;  // the scene swaps in at the end of the frame after progress reaches 0.9
    }
    // Moved out and the slot cleared before the load runs, so that a request made by its hooks is
    // stored as a new one and does not cancel this operation.
    PendingLoad done = std::move(load);
    _pendingLoad.reset();
    PerformLoad(done.index);
    if (done.operation) {
        done.operation->_progress = 1.0f;
        done.operation->_done = true;
    }
}

void Engine::PerformLoad(int index) {
    // Hooks run below (Awake, OnEnable, OnDestroy, listeners) may ask for another load: it waits
    // for the end of the next frame instead of tearing down the scene being set up.
    _performingLoad = true;
    // Clears the flag on every way out, an exception included; left set, it would make later
    // LoadScene calls wait.
    struct ClearFlag {
        bool& flag;
        ~ClearFlag() { flag = false; }
    } clearFlag{_performingLoad};
    Scene& old = *_activeScene;
    ForEachService("OnSceneUnloading", [&](EngineService& s) { s.OnSceneUnloading(old); });
    NotifySavePoint();  // while the old scene still stands
    FlushDestroyed();
    while (!old._roots.empty()) DestroyNow(old._roots.back()->gameObject());
    if (_store) _store->Save();  // after the teardown, so that what its hooks wrote goes too

    _activeScene = std::make_unique<Scene>(_sceneTable[static_cast<std::size_t>(index)].name, index);
    Scene& scene = *_activeScene;
    // Makes ComputeActive answer false for the scene's roots, so nothing in it wakes while the
    // builder is still adding objects.
    scene._building = true;
    // If two objects were kept before and the builder keeps one more, only index 2 is woken below.
    const std::size_t keptBefore = _keptScene->_roots.size();
    Guard("scene builder", nullptr, [&] {
        if (_sceneTable[static_cast<std::size_t>(index)].builder)
            _sceneTable[static_cast<std::size_t>(index)].builder(*this, scene);
    });
    scene._building = false;
    // Everything the builder made (kept objects included) wakes up now, in creation order: every
    // object takes its state first, then the hooks run.
    std::vector<Handle<GameObject>> changed;
    for (Transform* t : scene._roots) MarkActive(*t->_gameObject, changed);
    for (std::size_t i = keptBefore; i < _keptScene->_roots.size(); ++i)
        MarkActive(*_keptScene->_roots[i]->_gameObject, changed);
    // Handles, because a hook may destroy an object further down the list.
    for (auto& h : changed)
        if (GameObject* o = h.get()) SyncComponents(*o);
    ForEachService("OnSceneLoaded", [&](EngineService& s) { s.OnSceneLoaded(scene); });
    ++_hookDepth;
    _sceneLoaded.InvokeGuarded("scene-loaded listener", nullptr, scene);
    --_hookDepth;
}

Subscription Engine::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
    return _sceneLoaded.Subscribe(std::move(listener));
}

Subscription Engine::AddSavePointListener(std::function<void()> listener) {
    return _savePoint.Subscribe(std::move(listener));
}

void Engine::NotifySavePoint() {
    // Step calls this after clearing _inFrame, so the raised depth is what makes a LoadScene from
    // a listener wait.
    ++_hookDepth;
    _savePoint.InvokeGuarded("save-point listener", nullptr);
    --_hookDepth;
}

}  // namespace engine
