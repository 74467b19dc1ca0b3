#include "platform/core/engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <unordered_set>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace engine {
namespace {

Engine* s_current = nullptr;

std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

void RunResets() {
    for (auto& reset : Resets()) reset();
}

// Handles copied while a clone is being made, so that they can be remapped afterwards.
thread_local std::unordered_set<HandleBase*>* t_clonedHandles = nullptr;

}  // namespace

namespace detail {
void RegisterClonedHandle(HandleBase* h) {
    if (t_clonedHandles) t_clonedHandles->insert(h);
}
void ForgetClonedHandle(HandleBase* h) {
    if (t_clonedHandles) t_clonedHandles->erase(h);
}
}  // namespace detail

void RegisterReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

Engine::Engine(EngineSettings settings) : _settings(std::move(settings)) {
    assert(!s_current && "only one engine runs at a time");
    s_current = this;
    if (_settings.persistentDataPath.empty()) _settings.persistentDataPath = Files::DefaultPersistentDataPath();
    _time.fixedDeltaTime = _settings.fixedDeltaTime;
    _time.maximumDeltaTime = _settings.maximumDeltaTime;
    Random::InitState(_settings.randomSeed);
    RunResets();
    _activeScene = std::make_unique<Scene>(_settings.startSceneName, -1);
    _keptScene = std::make_unique<Scene>("DontDestroyOnLoad", -1);
}

Engine::~Engine() {
    if (!_quitRequested) Quit();
    _shuttingDown = true;
    // Destroy everything with its hooks, kept objects last, as a normal shutdown would.
    for (Scene* scene : {_activeScene.get(), _keptScene.get()}) {
        while (!scene->_roots.empty()) DestroyNow(scene->_roots.back()->gameObject());
        while (!scene->_templates.empty()) DestroyNow(scene->_templates.back()->gameObject());
    }
    if (_store) _store->Save();  // what the teardown hooks wrote
    _objects.clear();
    _serviceOrder.clear();
    _services.clear();
    RunResets();
    s_current = nullptr;
}

Engine& Engine::Current() {
    assert(s_current && "no engine is running");
    return *s_current;
}

Engine* Engine::TryCurrent() { return s_current; }

KeyValueStore& Engine::store() {
    if (!_store)
        _store = std::make_unique<KeyValueStore>(Files::Combine(_settings.persistentDataPath, _settings.storeFileName));
    return *_store;
}

// --- Hooks and the frame -------------------------------------------------------------------

void Engine::ReportException(const char* what, const Object* who, const char* message) {
    Log::Error(std::string("Exception in ") + what + " of " + (who ? who->Name() : std::string("?")) + ": " + message);
}

template <class F>
void Engine::Guard(const char* what, const Object* who, F&& f) {
    ++_hookDepth;  // a scene load asked for in here waits instead of tearing down the caller
    try {
        f();
    } catch (const std::exception& e) {
        ReportException(what, who, e.what());
    } catch (...) {
        ReportException(what, who, "unknown exception");
    }
    --_hookDepth;
}

template <class F>
void Engine::ForEachService(const char* what, F&& f) {
    for (std::size_t i = 0; i < _serviceOrder.size(); ++i) {
        EngineService* s = _serviceOrder[i];
        const std::size_t before = _serviceOrder.size();
        Guard(what, nullptr, [&] { f(s); });
        if (_serviceOrder.size() != before)
            i = static_cast<std::size_t>(std::find(_serviceOrder.begin(), _serviceOrder.end(), s) -
                                         _serviceOrder.begin());
    }
}

void Engine::Step(float deltaTime) {
    if (!std::isfinite(deltaTime)) {
        Log::Warning("Frame time " + std::to_string(deltaTime) +
                     " is not a number of seconds; the frame takes no time");
        deltaTime = 0;
    }
    if (deltaTime < 0) deltaTime = 0;
    _inFrame = true;
    // 1. Time: this frame's scaled time.
    _time.unscaledDeltaTime = deltaTime;
    _time.unscaledTime += deltaTime;
    const float scaled = deltaTime * _time.timeScale;
    ++_time.frameCount;
    // 2. Input queued since the last frame becomes this frame's input; the input services route
    //    it (touches to buttons, the rest to the joystick) before anyone reads it.
    _input.BeginFrame();
    ForEachService("ReadInput", [&](EngineService* s) { s->ReadInput(); });
    // 3. Start for components enabled since the last frame.
    RunStarts();
    // 4. Physics steps that fall due, capped so that a long frame cannot snowball.
    _accumulator += std::min(scaled, _time.maximumDeltaTime);
    const double step = _time.fixedDeltaTime;
    while (step > 0 && _accumulator + 1e-9 >= step) {
        _accumulator -= step;
        FixedStepOnce();
    }
    // 5. Per-frame hooks, then the services that run on the frame (tweens, navigation, ...).
    _time.time += scaled;
    _time.deltaTime = scaled;
    RunStarts();
    RunHooks(kUpdate);
    ForEachService("Update", [&](EngineService* s) { s->Update(); });
    // 6. Late hooks, after everything has moved (cameras, layout).
    RunHooks(kLateUpdate);
    ForEachService("LateUpdate", [&](EngineService* s) { s->LateUpdate(); });
    // 7. Deferred destruction, at one point of the frame.
    FlushDestroyed();
    ForEachService("EndOfFrame", [&](EngineService* s) { s->EndOfFrame(); });
    // 8. Scene loads asked for during the frame.
    _inFrame = false;
    AdvanceLoads();
    // 9. Autosave of a changed store, at most every few seconds of play.
    _sinceAutosave += deltaTime;
    if (_store && _store->HasUnsavedChanges() && _sinceAutosave >= _settings.storeAutosaveSeconds) {
        _store->Save();
        _sinceAutosave = 0;
    }
}

void Engine::FixedStepOnce() {
    _time.inFixedStep = true;
    _time.deltaTime = _time.fixedDeltaTime;
    RunStarts();
    RunHooks(kFixedUpdate);
    ForEachService("FixedStep", [&](EngineService* s) { s->FixedStep(); });
    _time.fixedTime += _time.fixedDeltaTime;
    _time.inFixedStep = false;
}

void Engine::Run(int frames, float deltaTime) {
    for (int i = 0; i < frames; ++i) Step(deltaTime);
}

void Engine::RunFor(float seconds, float deltaTime) {
    if (!(deltaTime > 0) || !(seconds > 0)) return;
    // Counted, not summed: adding up a float drifts by whole frames over a long run.
    const long long frames = std::llround(static_cast<double>(seconds) / static_cast<double>(deltaTime));
    for (long long i = 0; i < frames; ++i) Step(deltaTime);
}

void Engine::RunStarts() {
    while (!_startQueue.empty()) {
        auto queue = std::move(_startQueue);
        _startQueue.clear();
        for (auto& h : queue) {
            Component* c = h.get();
            if (!c || !c->_live || c->_started) continue;
            c->_started = true;
            Guard("Start", c, [&] { c->Start(); });
        }
    }
}

void Engine::RunHooks(HookKind kind) {
    HookList& list = _hooks[kind];
    const std::uint8_t bit = kind == kUpdate        ? Component::kUpdateHook
                             : kind == kFixedUpdate ? Component::kFixedUpdateHook
                                                    : Component::kLateUpdateHook;
    ++list.iterating;
    const std::size_t n = list.items.size();  // components added during the pass wait for the next
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list.items[i];
        if (!c || !c->_started) continue;
        Guard(kind == kUpdate        ? "Update"
              : kind == kFixedUpdate ? "FixedUpdate"
                                     : "LateUpdate",
              c, [&] {
                  switch (kind) {
                      case kUpdate:
                          c->Update();
                          break;
                      case kFixedUpdate:
                          c->FixedUpdate();
                          break;
                      case kLateUpdate:
                          c->LateUpdate();
                          break;
                  }
              });
        if (list.items[i] != c) continue;  // the hook destroyed or switched off its component
        if ((c->_defaultHooks & bit) && c->_hookIndex[kind] >= 0) {
            list.items[static_cast<std::size_t>(c->_hookIndex[kind])] = nullptr;
            c->_hookIndex[kind] = -1;
            list.hasGaps = true;
        }
    }
    --list.iterating;
    if (list.hasGaps && list.iterating == 0) Compact(kind);
}

void Engine::Compact(HookKind kind) {
    HookList& list = _hooks[kind];
    std::size_t out = 0;
    for (Component* c : list.items)
        if (c) {
            c->_hookIndex[kind] = static_cast<std::int32_t>(out);
            list.items[out++] = c;
        }
    list.items.resize(out);
    list.hasGaps = false;
}

void Engine::Register(Component& c) {
    static constexpr std::uint8_t bits[3] = {Component::kUpdateHook, Component::kFixedUpdateHook,
                                             Component::kLateUpdateHook};
    for (int k = 0; k < 3; ++k) {
        if ((c._defaultHooks & bits[k]) || c._hookIndex[k] >= 0) continue;
        c._hookIndex[k] = static_cast<std::int32_t>(_hooks[k].items.size());
        _hooks[k].items.push_back(&c);
    }
}

void Engine::Unregister(Component& c) {
    for (int k = 0; k < 3; ++k) {
        if (c._hookIndex[k] < 0) continue;
        _hooks[k].items[static_cast<std::size_t>(c._hookIndex[k])] = nullptr;
        c._hookIndex[k] = -1;
        _hooks[k].hasGaps = true;  // closed up after the next pass over the list
    }
}

// --- Activation ----------------------------------------------------------------------------

void Engine::SyncComponent(Component& c) {
    GameObject& go = *c._gameObject;
    if (!go._activeInHierarchy || c._destroying) {
        if (c._live) {
            c._live = false;
            Unregister(c);
            Guard("OnDisable", &c, [&] { c.OnDisable(); });
        }
        return;
    }
    if (!c._awoken) {
        c._awoken = true;
        const Handle<Component> self(&c);
        Guard("Awake", &c, [&] { c.Awake(); });
        if (!self || c._destroying) return;  // Awake destroyed the component or its object
    }
    const bool want = c._enabled && go._activeInHierarchy && !c._destroying;
    if (want && !c._live) {
        c._live = true;
        Register(c);
        if (!c._started) _startQueue.emplace_back(&c);
        Guard("OnEnable", &c, [&] { c.OnEnable(); });
    } else if (!want && c._live) {
        c._live = false;
        Unregister(c);
        Guard("OnDisable", &c, [&] { c.OnDisable(); });
    }
}

bool Engine::ComputeActive(const GameObject& go) const {
    if (go._isTemplate || go._destroying || !go._activeSelf || go._suspended) return false;
    if (Transform* p = go._transform._parent) return p->_gameObject->_activeInHierarchy;
    return go._scene && !go._scene->_building;
}

void Engine::MarkActive(GameObject& go, std::vector<Handle<GameObject>>& changed) {
    const bool active = ComputeActive(go);
    if (active == go._activeInHierarchy) return;
    go._activeInHierarchy = active;
    changed.emplace_back(&go);
    for (Transform* t : go._transform._children) MarkActive(*t->_gameObject, changed);
}

void Engine::SyncComponents(GameObject& go) {
    // Hooks may add, remove or destroy components, or the object itself, while this runs: walk
    // handles, then take in the components added meanwhile.
    const Handle<GameObject> self(&go);
    std::vector<Handle<Component>> synced;
    std::size_t from = 0;
    for (;;) {
        for (const auto& c : go._components)
            if (std::find(synced.begin(), synced.end(), c.get()) == synced.end()) synced.emplace_back(c.get());
        if (from == synced.size()) return;
        for (; from < synced.size(); ++from) {
            if (!self) return;
            if (Component* c = synced[from].get()) SyncComponent(*c);
        }
        if (!self) return;
    }
}

void Engine::RefreshActive(GameObject& go) {
    if (go._transform._children.empty()) {
        const bool active = ComputeActive(go);
        if (active == go._activeInHierarchy) return;
        go._activeInHierarchy = active;
        SyncComponents(go);
        return;
    }
    // The whole subtree takes its new state first, so that hooks see a consistent world; then
    // the hooks run, parents before children. Each sync re-reads the object's current state.
    std::vector<Handle<GameObject>> changed;
    MarkActive(go, changed);
    for (auto& h : changed)
        if (GameObject* o = h.get()) SyncComponents(*o);
}

// --- Objects -------------------------------------------------------------------------------

GameObject& Engine::NewObject(std::string name, Scene& scene, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& go = *owned;
    go._storeIndex = _objects.size();
    _objects.push_back(std::move(owned));
    go._scene = &scene;
    if (parent) {
        go._transform._parent = parent;
        parent->_children.push_back(&go._transform);
        go._scene = parent->_gameObject->_scene;
    } else {
        scene._roots.push_back(&go._transform);
    }
    return go;
}

void Engine::Adopt(GameObject& go, Scene& scene) {
    if (go._scene == &scene) return;
    go._scene = &scene;
    for (Transform* c : go._transform._children) Adopt(*c->_gameObject, scene);
}

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    if (parent && parent->_gameObject->_destroying) {
        Log::Warning("Cannot create " + name + " under " + parent->_gameObject->name +
                         " while that is being destroyed; it is made at the scene root",
                     parent->_gameObject);
        parent = nullptr;
    }
    GameObject& go = NewObject(std::move(name), *_activeScene, parent);
    if (parent && parent->_gameObject->_isTemplate) go._isTemplate = true;
    RefreshActive(go);
    return go;
}

GameObject& Engine::CreateTemplate(std::string name) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& go = *owned;
    go._storeIndex = _objects.size();
    _objects.push_back(std::move(owned));
    go._scene = _activeScene.get();
    go._isTemplate = true;
    _activeScene->_templates.push_back(&go._transform);
    return go;
}

Component& Engine::AttachComponent(GameObject& go, std::unique_ptr<Component> component) {
    Component& c = *component;
    c._gameObject = &go;
    go._components.push_back(std::move(component));
    if (go._activeInHierarchy) SyncComponent(c);
    return c;
}

GameObject& Engine::CloneTree(const GameObject& original, Scene& scene, Transform* parent,
                              std::unordered_map<const Object*, Object*>& remap) {
    GameObject& copy = NewObject(original.name, scene, parent);
    copy._suspended = parent == nullptr;  // the root holds the whole copy back until it is complete
    copy.tag = original.tag;
    copy._activeSelf = original._activeSelf;
    copy._transform._localPosition = original._transform._localPosition;
    copy._transform._localRotation = original._transform._localRotation;
    copy._transform._localScale = original._transform._localScale;
    remap[&original] = &copy;
    remap[&original._transform] = &copy._transform;
    for (const auto& c : original._components) {
        if (c->_destroying) continue;
        if (!c->_cloner) {
            Log::Error("A component of " + original.name + " cannot be copied; the clone goes without it", &original);
            continue;
        }
        std::unique_ptr<Component> cc(c->_cloner(*c));
        cc->_gameObject = &copy;
        cc->_cloner = c->_cloner;  // so that a copy can be copied in turn
        remap[c.get()] = cc.get();
        copy._components.push_back(std::move(cc));
    }
    for (Transform* child : original._transform._children)
        CloneTree(*child->_gameObject, scene, &copy._transform, remap);
    return copy;
}

GameObject& Engine::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    std::unordered_map<const Object*, Object*> remap;
    return InstantiateMapped(original, parent, worldPositionStays, remap);
}

Component& Engine::InstantiateComponent(const Component& component, Transform* parent,
                                        const std::optional<Placement>& placement) {
    if (!component._cloner || component._destroying)  // refuse before anything is made or woken
        throw std::logic_error("A component of " + component.gameObject().name + " cannot be copied");
    std::unordered_map<const Object*, Object*> remap;
    InstantiateMapped(component.gameObject(), parent, false, remap, placement);
    return static_cast<Component&>(*remap.at(&component));
}

GameObject& Engine::InstantiateMapped(const GameObject& original, Transform* parent, bool worldPositionStays,
                                      std::unordered_map<const Object*, Object*>& remap,
                                      const std::optional<Placement>& placement) {
    std::unordered_set<HandleBase*> copied;
    auto* outer = t_clonedHandles;
    const bool outerCloning = detail::t_cloning;
    t_clonedHandles = &copied;
    detail::t_cloning = true;
    GameObject* copy = nullptr;
    try {
        copy = &CloneTree(original, *_activeScene, nullptr, remap);
    } catch (...) {
        t_clonedHandles = outer;
        detail::t_cloning = outerCloning;
        // A copy constructor threw: the part made so far never woke; take it out again.
        if (auto it = remap.find(&original); it != remap.end()) DestroyNow(static_cast<GameObject&>(*it->second));
        throw;
    }
    t_clonedHandles = outer;
    detail::t_cloning = outerCloning;
    for (HandleBase* h : copied)
        if (auto it = remap.find(h->object()); it != remap.end()) h->Retarget(it->second);

    // Place: a copy of a child keeps the original's world placement at the root.
    if (original._transform._parent && !parent) {
        copy->_transform._localPosition = original._transform.position();
        copy->_transform._localRotation = original._transform.rotation();
        copy->_transform._localScale = original._transform.lossyScale();
    }
    if (parent) copy->_transform.SetParent(parent, worldPositionStays);
    if (placement) copy->_transform.SetPositionAndRotation(placement->position, placement->rotation);
    copy->_suspended = false;
    RefreshActive(*copy);
    return *copy;
}

GameObject& Engine::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
    std::unordered_map<const Object*, Object*> remap;
    return InstantiateMapped(original, parent, false, remap, Placement{position, rotation});
}

void Engine::Destroy(GameObject& go) {
    if (go._destroyRequested) return;
    go._destroyRequested = true;
    _destroyObjects.emplace_back(&go);
}

void Engine::Destroy(Component& c) {
    if (c._destroyRequested) return;
    c._destroyRequested = true;
    _destroyComponents.emplace_back(&c);
}

void Engine::DestroyImmediate(GameObject& go) { DestroyNow(go); }
void Engine::DestroyImmediate(Component& c) { DestroyNow(c); }

void Engine::FlushDestroyed() {
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        auto components = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (auto& h : components)
            if (Component* c = h.get()) DestroyNow(*c);
        auto objects = std::move(_destroyObjects);
        _destroyObjects.clear();
        for (auto& h : objects)
            if (GameObject* go = h.get()) DestroyNow(*go);
    }
}

void Engine::DestroyNow(Component& c) {
    if (c._destroying) return;
    c._destroying = true;
    SyncComponent(c);  // OnDisable when it was live
    if (c._awoken) Guard("OnDestroy", &c, [&] { c.OnDestroy(); });
    Unregister(c);
    auto& list = c._gameObject->_components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void Engine::DestroyNow(GameObject& root) {
    if (root._destroying) return;
    // The whole subtree, parents before children.
    std::vector<Handle<GameObject>> tree;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        go->_destroying = true;
        tree.emplace_back(go);
        for (auto it = go->_transform._children.rbegin(); it != go->_transform._children.rend(); ++it)
            stack.push_back((*it)->_gameObject);
    }
    // OnDisable for everything that was live, then OnDestroy for everything that woke up.
    RefreshActive(root);
    for (auto& h : tree)
        if (GameObject* go = h.get())
            for (std::size_t i = 0; i < go->_components.size(); ++i) {
                Component& c = *go->_components[i];
                c._destroying = true;
                if (c._live) SyncComponent(c);
            }
    for (auto& h : tree)
        if (GameObject* go = h.get())
            for (std::size_t i = 0; i < go->_components.size(); ++i) {
                Component& c = *go->_components[i];
                if (c._awoken) Guard("OnDestroy", &c, [&] { c.OnDestroy(); });
                Unregister(c);
            }
    // Detach the root from its parent, or from its scene's list.
    Transform& rt = root._transform;
    auto& siblings =
        rt._parent ? rt._parent->_children : (root._isTemplate ? root._scene->_templates : root._scene->_roots);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &rt), siblings.end());
    // Free children first; each object leaves the store by swapping with the last one.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* go = it->get();
        if (!go) continue;
        go->_transform._children.clear();
        std::size_t idx = go->_storeIndex;
        std::swap(_objects[idx], _objects.back());
        _objects[idx]->_storeIndex = idx;
        _objects.pop_back();
    }
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object._transform.root()._gameObject[0];
    if (root._isTemplate || root._scene == _keptScene.get()) return;
    auto& roots = root._scene->_roots;
    roots.erase(std::remove(roots.begin(), roots.end(), &root._transform), roots.end());
    _keptScene->_roots.push_back(&root._transform);
    Adopt(root, *_keptScene);
}

GameObject* Engine::Find(std::string_view name) const {
    for (const Scene* scene : {_activeScene.get(), _keptScene.get()}) {
        std::vector<Transform*> stack(scene->_roots.rbegin(), scene->_roots.rend());
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            if (!t->_gameObject->_activeInHierarchy) continue;
            if (t->_gameObject->name == name) return t->_gameObject;
            stack.insert(stack.end(), t->_children.rbegin(), t->_children.rend());
        }
    }
    return nullptr;
}

// --- Scenes --------------------------------------------------------------------------------

int Engine::RegisterScene(std::string name, SceneBuilder builder) {
    _sceneTable.push_back({std::move(name), std::move(builder)});
    return static_cast<int>(_sceneTable.size()) - 1;
}

std::optional<int> Engine::BuildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < _sceneTable.size(); ++i)
        if (_sceneTable[i].name == name) return static_cast<int>(i);
    return std::nullopt;
}

const std::string& Engine::SceneNameAt(int buildIndex) const {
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
    _pendingLoad = PendingLoad{buildIndex, op, std::max(1, _settings.asyncLoadFrames)};
    return op;
}

void Engine::AdvanceLoads() {
    if (!_pendingLoad) return;
    PendingLoad& load = *_pendingLoad;
    if (load.operation && load.framesLeft > 0) {
        --load.framesLeft;
        const int total = std::max(1, _settings.asyncLoadFrames);
        load.operation->_progress = 0.9f * static_cast<float>(total - load.framesLeft) / static_cast<float>(total);
        return;  // the scene swaps in at the end of the frame after progress reaches 0.9
    }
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
    struct ClearFlag {
        bool& flag;
        ~ClearFlag() { flag = false; }
    } clearFlag{_performingLoad};
    Scene& old = *_activeScene;
    ForEachService("OnSceneUnloading", [&](EngineService* s) { s->OnSceneUnloading(old); });
    FlushDestroyed();
    while (!old._roots.empty()) DestroyNow(old._roots.back()->gameObject());
    while (!old._templates.empty()) DestroyNow(old._templates.back()->gameObject());
    if (_store) _store->Save();  // after the teardown, so that what its hooks wrote goes too

    _activeScene = std::make_unique<Scene>(_sceneTable[static_cast<std::size_t>(index)].name, index);
    Scene& scene = *_activeScene;
    scene._building = true;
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
    for (auto& h : changed)
        if (GameObject* o = h.get()) SyncComponents(*o);
    ForEachService("OnSceneLoaded", [&](EngineService* s) { s->OnSceneLoaded(scene); });
    auto listeners = _sceneLoadedListeners;
    for (auto& [id, fn] : listeners) Guard("sceneLoaded", nullptr, [&] { fn(scene); });
}

ListenerId Engine::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
    ListenerId id = _nextListenerId++;
    _sceneLoadedListeners.emplace_back(id, std::move(listener));
    return id;
}

void Engine::RemoveSceneLoadedListener(ListenerId id) {
    std::erase_if(_sceneLoadedListeners, [id](const auto& p) { return p.first == id; });
}

// --- Application ---------------------------------------------------------------------------

void Engine::SetApplicationPause(bool paused) {
    if (_paused == paused) return;
    _paused = paused;
    std::vector<Handle<Component>> all;
    for (auto& go : _objects)
        for (auto& c : go->_components)
            if (c->_awoken && !c->_destroying) all.emplace_back(c.get());
    for (auto& h : all)
        if (Component* c = h.get()) Guard("OnApplicationPause", c, [&] { c->OnApplicationPause(paused); });
    if (paused && _store) _store->Save();
}

void Engine::Quit() {
    _quitRequested = true;
    std::vector<Handle<Component>> all;
    for (auto& go : _objects)
        for (auto& c : go->_components)
            if (c->_awoken && !c->_destroying) all.emplace_back(c.get());
    for (auto& h : all)
        if (Component* c = h.get()) Guard("OnApplicationQuit", c, [&] { c->OnApplicationQuit(); });
    if (_store) _store->Save();
}

// --- Time facade ---------------------------------------------------------------------------

float Time::deltaTime() { return Engine::Current().time().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::Current().time().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return Engine::Current().time().fixedDeltaTime; }
float Time::timeScale() { return Engine::Current().time().timeScale; }
void Time::SetTimeScale(float scale) { Engine::Current().time().timeScale = std::max(0.0f, scale); }
float Time::time() { return static_cast<float>(Engine::Current().time().time); }
std::int64_t Time::frameCount() { return Engine::Current().time().frameCount; }

}  // namespace engine
