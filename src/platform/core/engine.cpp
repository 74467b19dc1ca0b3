/*
 * Brings an engine up and takes it down, and in between tracks its services and application state.
 * The constructor publishes the engine in s_current, which Current, TryCurrent and the Time
 * functions read; the destructor clears it last. Services arrive from the Service template through
 * AddService, which files each by slot, by order of making and by frame stage. Pausing and
 * quitting share one sequence: component hooks, then save-point listeners, then the store if one
 * was made.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/engine_scoped.h"
#include "platform/core/files.h"
#include "platform/core/internal/engine_calls.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace engine {
namespace {

Engine* s_current = nullptr;
// Not reset with an engine: ServiceSlot keeps its number in a function-local static, so a type has
// the same slot in every later engine.
std::size_t s_serviceSlots = 0;

}  // namespace

std::size_t detail::NextServiceSlot() { return s_serviceSlots++; }

namespace {
// Each stage's name and what a failure in it is called; in the order of FrameStage.
struct StageNames {
    const char* name;
    const char* call;
};
// Indexed by the stage's value. A stage added without a row here would have null names.
constexpr StageNames kStageNames[kFrameStageCount] = {
    {"Input", "service stage Input"},
    {"Controls", "service stage Controls"},
    {"EarlyPhysicsStep", "service stage EarlyPhysicsStep"},
    {"Physics", "service stage Physics"},
    {"PerFrame", "service stage PerFrame"},
    {"Tweening", "service stage Tweening"},
    {"Late", "service stage Late"},
    {"EndOfFrame", "service stage EndOfFrame"},
};
}  // namespace

const char* FrameStageName(FrameStage stage) { return kStageNames[static_cast<int>(stage)].name; }

const char* detail::FrameStageCall(FrameStage stage) { return kStageNames[static_cast<int>(stage)].call; }

Engine::Engine(EngineSettings settings) : _settings(std::move(settings)) {
    assert(!s_current && "only one engine runs at a time");
    s_current = this;
    if (_settings.persistentDataPath.empty()) _settings.persistentDataPath = Files::DefaultPersistentDataPath();
    _time.fixedDeltaTime = _settings.fixedDeltaTime;
    _time.maximumDeltaTime = _settings.maximumDeltaTime;
    Random::InitState(_settings.randomSeed);
    ResetWithEngine::ResetAll();
    _activeScene = std::make_unique<Scene>(_settings.startSceneName, -1);
    _keptScene = std::make_unique<Scene>("DontDestroyOnLoad", -1);
}

Engine::~Engine() {
    // Skipped after an earlier Quit, so components are not told twice.
    if (!_quitRequested) Quit();
    // Destroy everything with its hooks, kept objects last, as a normal shutdown would.
    for (Scene* scene : {_activeScene.get(), _keptScene.get()}) {
        while (!scene->_roots.empty()) DestroyNow(scene->_roots.back()->gameObject());
        while (!scene->_templates.empty()) DestroyNow(scene->_templates.back()->gameObject());
    }
    // Quit saved before OnDisable and OnDestroy ran, so their writes need this second save.
    if (_store) _store->Save();  // what the teardown hooks wrote
    _objects.clear();
    // Services go last made first; one that looks for another while it goes finds it or nothing.
    for (auto& list : _stageServices) list.clear();
    while (!_serviceOrder.empty()) {
        EngineService* last = _serviceOrder.back();
        _serviceOrder.pop_back();
        for (auto& slot : _servicesBySlot)
            if (slot.get() == last) {
                // The slot is emptied before the destructor runs, so FindService returns null for
                // a service that is going. The break matters too: a destructor that makes a new
                // service may resize the slot vector and invalidate this loop.
                std::unique_ptr<EngineService> going = std::move(slot);
                going.reset();
                break;
            }
    }
    _servicesBySlot.clear();
    ResetWithEngine::ResetAll();
    // Teardown hooks and service destructors may still call Current; Camera's OnDisable does.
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

// NaN fails the comparison just as -2 does, so both give 0.
void Engine::SetTimeScale(float scale) { _time.timeScale = scale > 0 ? scale : 0.0f; }

EngineService& Engine::AddService(std::size_t slot, std::unique_ptr<EngineService> service) {
    EngineService& added = *service;
    // Slots are numbered across all engines, so gaps are normal: slot 4 in a vector of 2 grows it
    // to 5 and leaves 2 and 3 null.
    if (_servicesBySlot.size() <= slot) _servicesBySlot.resize(slot + 1);
    _servicesBySlot[slot] = std::move(service);
    // A service that asks for another in its constructor lands behind it here, and so is destroyed
    // before it.
    _serviceOrder.push_back(&added);
    // RunsIn is asked only now; a later change in its answer has no effect.
    for (int stage = 0; stage < kFrameStageCount; ++stage)
        if (added.RunsIn(static_cast<FrameStage>(stage))) _stageServices[stage].push_back(&added);
    return added;
}

// --- Application ---------------------------------------------------------------------------

void Engine::SetApplicationPause(bool paused) {
    if (_paused == paused) return;
    _paused = paused;
    // Handles rather than pointers, because a hook may destroy components still to be told; those
    // read null and are skipped. Components added by a hook are not in the list.
    std::vector<Handle<Component>> all;
    for (auto& go : _objects)
        for (auto& c : go->_components)
            if (c->_awoken && !c->_destroying) all.emplace_back(c.get());
    for (auto& h : all)
        if (Component* c = h.get()) Guard("OnApplicationPause", c, [&] { c->OnApplicationPause(paused); });
    if (!paused) return;
    NotifySavePoint();
    if (_store) _store->Save();
}

void Engine::Quit() {
    // Set before the hooks, so they already see quitRequested as true. Unlike a repeated pause, a
    // repeated Quit runs everything again.
    _quitRequested = true;
    std::vector<Handle<Component>> all;
    for (auto& go : _objects)
        for (auto& c : go->_components)
            if (c->_awoken && !c->_destroying) all.emplace_back(c.get());
    for (auto& h : all)
        if (Component* c = h.get()) Guard("OnApplicationQuit", c, [&] { c->OnApplicationQuit(); });
    NotifySavePoint();
    if (_store) _store->Save();
}

// --- Time facade ---------------------------------------------------------------------------

float Time::deltaTime() { return Engine::Current().time().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::Current().time().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return Engine::Current().time().fixedDeltaTime; }
float Time::timeScale() { return Engine::Current().time().timeScale; }
void Time::SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }
float Time::time() { return static_cast<float>(Engine::Current().time().time); }
std::int64_t Time::frameCount() { return Engine::Current().time().frameCount; }

}  // namespace engine
