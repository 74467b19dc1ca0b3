#pragma once
// The engine: owns the scenes and every object in them, and advances time frame by frame.
// One engine runs at a time; a fresh engine resets every process-wide registry (engine_scoped.h).
//
// Its parts, each in a source file of its own: objects (creation, activation, cloning,
// destruction, lookups: engine_objects.cpp), scenes (the scene table, loading, scene-loaded
// listeners: engine_scenes.cpp), the frame (the stages of engine_service.h, hooks, deferred
// destruction: engine_frame.cpp), and the engine itself (services, pause, quit, autosave:
// engine.cpp).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/engine_service.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/key_value_store.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scratch_stack.h"
#include "platform/core/subscriber_list.h"
#include "platform/core/time.h"

namespace engine {

namespace detail {
std::size_t NextServiceSlot();
// A number for each service type, from 0, so that finding a service is an index.
template <class S>
std::size_t ServiceSlot() {
    static const std::size_t slot = NextServiceSlot();
    return slot;
}
}  // namespace detail

struct EngineSettings {
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    std::uint32_t randomSeed = 12345;
    std::string persistentDataPath;  // empty: Files::DefaultPersistentDataPath()
    std::string storeFileName = "prefs.json";
    float storeAutosaveSeconds = 5.0f;  // real seconds between saves of a changed store
    int asyncLoadFrames = 5;            // frames an asynchronous scene load takes
    std::string startSceneName = "Untitled";
};

class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine. Asserts that there is one.
    static Engine& Current();
    static Engine* TryCurrent();

    const EngineSettings& settings() const { return _settings; }
    const TimeState& time() const { return _time; }
    // Scaled game time runs at `scale` times real time from the next frame on; negative values
    // count as 0 (the game stands still), as do values that are not numbers.
    void SetTimeScale(float scale);
    Input& input() { return _input; }
    KeyValueStore& store();

    // --- Objects -------------------------------------------------------------------------
    // A new active object at the root of the active scene, or under `parent`.
    GameObject& CreateObject(std::string name = "GameObject", Transform* parent = nullptr);
    // A template: outside every scene's hierarchy, never active, never found by lookups. Its
    // children are made with CreateObject(name, &template.transform()). A template outlives the
    // scene that made it: it stays until it is destroyed or the engine ends.
    GameObject& CreateTemplate(std::string name);
    // Copies an object with its hierarchy and components. Handles inside the copy that point into
    // the copied hierarchy are remapped to the copies. The copy has exactly the original's name
    // and active flag; a copy of an inactive object waits for SetActive(true). A world position
    // and rotation, when given, are the copy's before it wakes (its Awake and OnEnable see them).
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
    GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    // The same for the object of `component`; returns the copy's counterpart of `component`.
    // Throws std::logic_error when the component cannot be copied, before anything is made. A
    // copy constructor that throws leaves nothing behind either.
    template <class T>
    T& Instantiate(const T& component, Transform* parent = nullptr);
    template <class T>
    T& Instantiate(const T& component, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
    // Destruction happens at the end of the frame; handles read empty from then on.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);
    // Keeps the object's whole hierarchy across scene loads. Templates are kept anyway.
    void DontDestroyOnLoad(GameObject& object);

    // --- Lookups over the loaded scenes (the active scene, then the kept objects) ---------
    GameObject* Find(std::string_view name) const;  // active objects only
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // Calls `f` with each component FindObjectsOfType would list, in its order, without making the
    // list. `f` must not add, remove or move objects or components.
    template <class T, class F>
    void ForEachObjectOfType(bool includeInactive, F&& f) const;
    std::size_t ObjectCount() const { return _objects.size(); }

    // --- Scenes ---------------------------------------------------------------------------
    // Registers a scene under the next build index and returns that index.
    int RegisterScene(std::string name, SceneBuilder builder);
    int SceneCount() const { return static_cast<int>(_sceneTable.size()); }
    std::optional<int> BuildIndexOf(std::string_view name) const;
    const std::string& SceneNameAt(int buildIndex) const;
    // Replaces the loaded scenes (the kept objects stay). Inside a frame, or from a hook, the load
    // happens at the end of the (next) frame; otherwise at once. False for an unknown scene.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    // The same over settings().asyncLoadFrames frames; empty for an unknown scene.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    Scene& activeScene() const { return *_activeScene; }
    Scene& keptScene() const { return *_keptScene; }
    // Told after each scene load, once the new scene's objects have had Awake and OnEnable,
    // until the token goes.
    Subscription AddSceneLoadedListener(std::function<void(Scene&)> listener);
    // Told at each of the store's save points (pause, quit, before a scene load tears the old
    // scene down, the autosave) just before the store writes, so that a file kept in step with
    // the store is written first; until the token goes.
    Subscription AddSavePointListener(std::function<void()> listener);

    // --- Time -----------------------------------------------------------------------------
    // One frame of `deltaTime` real seconds (scaled by the time scale).
    void Step(float deltaTime);
    void Run(int frames, float deltaTime);
    // As many frames of deltaTime as come nearest to `seconds` of real time.
    void RunFor(float seconds, float deltaTime);
    bool inFrame() const { return _inFrame; }

    // --- Application ----------------------------------------------------------------------
    void SetApplicationPause(bool paused);
    bool paused() const { return _paused; }
    // Tells every component, saves the store. The engine can still step afterwards.
    void Quit();
    bool quitRequested() const { return _quitRequested; }

    // --- Services -------------------------------------------------------------------------
    // The engine's service of type S, made on first use.
    template <class S>
    S& Service();
    // The service of type S if it has been made, else null.
    template <class S>
    S* FindService() const;

private:
    friend class GameObject;
    friend class Transform;
    friend class Component;

    enum HookKind { kUpdate = 0, kFixedUpdate = 1, kLateUpdate = 2 };
    struct HookList {
        std::vector<Component*> items;
        int iterating = 0;
        bool hasGaps = false;
    };
    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    struct Placement {
        Vector3 position;  // world
        Quaternion rotation;
    };
    struct PendingLoad {
        int index;
        std::shared_ptr<AsyncOperation> operation;  // empty for a synchronous load
        int framesLeft = 0;
    };

    GameObject& NewObject(std::string name, Scene& scene, Transform* parent);
    void Adopt(GameObject& object, Scene& scene);
    Component& AttachComponent(GameObject& object, std::unique_ptr<Component> component);
    bool ComputeActive(const GameObject& object) const;
    void MarkActive(GameObject& object, std::vector<Handle<GameObject>>& changed);
    void SyncComponents(GameObject& object);
    void RefreshActive(GameObject& object);
    void SyncComponent(Component& component);
    void Register(Component& c);
    void Unregister(Component& c);
    void RunHooks(HookKind kind);
    void Compact(HookKind kind);
    void RunStarts();
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    void FlushDestroyed();
    void PerformLoad(int index);
    void AdvanceLoads();
    void NotifySavePoint();
    void FixedStepOnce();
    void TellComponentsChanged(GameObject& object, const Component& component);
    void TellParentChanged(GameObject& object);
    void RunStage(FrameStage stage);
    EngineService& AddService(std::size_t slot, std::unique_ptr<EngineService> service);
    GameObject& InstantiateMapped(const GameObject& original, Transform* parent, bool worldPositionStays,
                                  std::unordered_map<const Object*, Object*>& remap,
                                  const std::optional<Placement>& placement = std::nullopt);
    // The copy of `component` in a fresh copy of its object; throws std::logic_error when the
    // component cannot be copied.
    Component& InstantiateComponent(const Component& component, Transform* parent,
                                    const std::optional<Placement>& placement = std::nullopt);
    GameObject& CloneTree(const GameObject& original, Scene& scene, Transform* parent,
                          std::unordered_map<const Object*, Object*>& remap);
    template <class F>
    void ForEachLoaded(bool includeInactive, F&& f) const;
    // Runs a hook or callback through GuardedCall; a scene load it asks for waits.
    template <class F>
    void Guard(const char* what, const Object* who, F&& f);
    // Calls `f` on every service in the order they were made. Services are only ever added; one
    // added during the pass runs in it.
    template <class F>
    void ForEachService(const char* what, F&& f);

    EngineSettings _settings;
    TimeState _time;
    Input _input;
    std::unique_ptr<KeyValueStore> _store;
    float _sinceAutosave = 0;

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::unique_ptr<Scene> _activeScene;
    std::unique_ptr<Scene> _keptScene;
    std::vector<SceneEntry> _sceneTable;
    std::optional<PendingLoad> _pendingLoad;
    SubscriberList<Scene&> _sceneLoaded;
    SubscriberList<> _savePoint;

    HookList _hooks[3];
    std::vector<Handle<Component>> _startQueue;
    std::vector<Handle<GameObject>> _destroyObjects;
    std::vector<Handle<Component>> _destroyComponents;
    // Working lists of the activation passes (the objects whose state changed, the components
    // synced), of the start pass and of deferred destruction.
    ScratchStack<Handle<GameObject>> _changedObjects;
    ScratchStack<Handle<Component>> _syncedComponents;
    ScratchStack<Handle<Component>> _startBatches;

    std::vector<std::unique_ptr<EngineService>> _servicesBySlot;  // at detail::ServiceSlot<S>()
    std::vector<EngineService*> _serviceOrder;                    // in the order they were made
    std::vector<EngineService*> _stageServices[kFrameStageCount];

    bool _inFrame = false;
    bool _performingLoad = false;  // a load in progress defers loads its hooks ask for
    int _hookDepth = 0;            // hooks running now; loads they ask for wait for the next frame
    bool _paused = false;
    bool _quitRequested = false;
    double _accumulator = 0;
};

template <class S>
S& Engine::Service() {
    static_assert(std::is_base_of_v<EngineService, S>, "a service derives from EngineService");
    const std::size_t slot = detail::ServiceSlot<S>();
    if (slot < _servicesBySlot.size() && _servicesBySlot[slot]) return static_cast<S&>(*_servicesBySlot[slot]);
    return static_cast<S&>(AddService(slot, std::make_unique<S>(*this)));
}

template <class S>
S* Engine::FindService() const {
    const std::size_t slot = detail::ServiceSlot<S>();
    return slot < _servicesBySlot.size() ? static_cast<S*>(_servicesBySlot[slot].get()) : nullptr;
}

template <class T>
T& Engine::Instantiate(const T& component, Transform* parent) {
    return static_cast<T&>(InstantiateComponent(component, parent));
}

template <class T>
T& Engine::Instantiate(const T& component, Vector3 position, Quaternion rotation, Transform* parent) {
    static_assert(std::is_base_of_v<Component, T>, "Instantiate with a placement takes an object or a component");
    return static_cast<T&>(InstantiateComponent(component, parent, Placement{position, rotation}));
}

template <class F>
void Engine::ForEachLoaded(bool includeInactive, F&& f) const {
    for (const Scene* scene : {_activeScene.get(), _keptScene.get()})
        for (Transform* root : scene->roots())
            if (root->gameObject().template VisitTree<Component>(includeInactive, f)) return;
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachLoaded(includeInactive, [&](Component* c) { return (found = dynamic_cast<T*>(c)) != nullptr; });
    return found;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    ForEachLoaded(includeInactive, [&](Component* c) {
        if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
        return false;
    });
    return out;
}

template <class T, class F>
void Engine::ForEachObjectOfType(bool includeInactive, F&& f) const {
    ForEachLoaded(includeInactive, [&](Component* c) {
        if (T* t = dynamic_cast<T*>(c)) f(t);
        return false;
    });
}

}  // namespace engine
