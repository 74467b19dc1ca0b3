#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/internal/engine_calls.h"
#include "platform/core/log.h"

namespace engine {

// The frame, step by step. The services' stages (engine_service.h) slot in where they are named.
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
    // 2. Input queued since the last frame becomes this frame's input; the screen interface
    //    takes its touches, then the controls read the rest.
    _input.BeginFrame();
    RunStage(FrameStage::Input);
    RunStage(FrameStage::Controls);
    // 3. Start for components enabled since the last frame.
    RunStarts();
    // 4. Physics steps that fall due, capped so that a long frame cannot snowball.
    _accumulator += std::min(scaled, _time.maximumDeltaTime);
    const double step = _time.fixedDeltaTime;
    while (step > 0 && _accumulator + 1e-9 >= step) {
        _accumulator -= step;
        FixedStepOnce();
    }
    // 5. Per-frame hooks, then the per-frame services, then the tweens.
    _time.time += scaled;
    _time.deltaTime = scaled;
    RunStarts();
    RunHooks(kUpdate);
    RunStage(FrameStage::PerFrame);
    RunStage(FrameStage::Tweening);
    // 6. Late hooks, after everything has moved (cameras, layout).
    RunHooks(kLateUpdate);
    RunStage(FrameStage::Late);
    // 7. Deferred destruction, at one point of the frame.
    FlushDestroyed();
    RunStage(FrameStage::EndOfFrame);
    // 8. Scene loads asked for during the frame.
    _inFrame = false;
    AdvanceLoads();
    // 9. Autosave of a changed store, at most every few seconds of play.
    _sinceAutosave += deltaTime;
    if (_store && _store->HasUnsavedChanges() && _sinceAutosave >= _settings.storeAutosaveSeconds) {
        NotifySavePoint();
        _store->Save();
        _sinceAutosave = 0;
    }
}

void Engine::FixedStepOnce() {
    _time.inFixedStep = true;
    _time.deltaTime = _time.fixedDeltaTime;
    RunStarts();
    RunHooks(kFixedUpdate);
    RunStage(FrameStage::EarlyPhysicsStep);
    RunStage(FrameStage::Physics);
    _time.fixedTime += _time.fixedDeltaTime;
    _time.inFixedStep = false;
}

// By index, re-reading the length: a service made during the pass runs in it.
void Engine::RunStage(FrameStage stage) {
    std::vector<EngineService*>& list = _stageServices[static_cast<int>(stage)];
    for (std::size_t i = 0; i < list.size(); ++i) {
        EngineService* s = list[i];
        Guard(detail::FrameStageCall(stage), nullptr, [&] { s->Run(stage); });
    }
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
        // Swapped with a kept list rather than moved out, so that both keep their capacity.
        const auto lease = _startBatches.Borrow();
        std::vector<Handle<Component>>& queue = *lease;
        queue.swap(_startQueue);
        for (auto& h : queue) {
            Component* c = h.get();
            if (!c || !c->_live || c->_started) continue;
            c->_started = true;
            Guard("Start", c, [&] { c->Start(); });
        }
    }
}

// One try block covers a run of hooks, and one call subject names each hook's component in turn:
// a hook that throws is reported like any guarded call and the run resumes with the next one. A
// hook thus costs its virtual call and two checks; one left at its default takes itself off the
// list (DropDefaultHook), and one that destroys or switches off components empties their entries.
namespace {
constexpr std::size_t kHookAhead = 8;
}  // namespace

void Engine::RunHooks(HookKind kind) {
    const auto run = [this, kind](const char* what, auto call) {
        HookList& list = _hooks[kind];
        ++list.iterating;
        ++_hookDepth;  // a scene load asked for in a hook waits instead of tearing down the caller
        const std::size_t n = list.items.size();  // components added during the pass wait for the next
        CallSubject subject(nullptr);
        for (std::size_t i = 0; i < n; ++i) {
            try {
                for (; i < n; ++i) {
                    // Components lie apart on the heap, among their objects: the one some entries
                    // ahead is fetched while this one runs (its table pointer and flags).
                    if (i + kHookAhead < n) __builtin_prefetch(list.items[i + kHookAhead]);
                    Component* c = list.items[i];
                    if (!c || !c->_started) continue;
                    subject.Retarget(c);
                    call(*c);
                }
            } catch (...) {
                detail::ReportCallException(what, subject);
            }
        }
        --_hookDepth;
        --list.iterating;
        if (list.hasGaps && list.iterating == 0) Compact(kind);
    };
    switch (kind) {
        case kUpdate:
            run("Update", [](Component& c) { c.Update(); });
            break;
        case kFixedUpdate:
            run("FixedUpdate", [](Component& c) { c.FixedUpdate(); });
            break;
        case kLateUpdate:
            run("LateUpdate", [](Component& c) { c.LateUpdate(); });
            break;
    }
}

void Component::FixedUpdate() { DropDefaultHook(Engine::kFixedUpdate); }
void Component::Update() { DropDefaultHook(Engine::kUpdate); }
void Component::LateUpdate() { DropDefaultHook(Engine::kLateUpdate); }

void Component::DropDefaultHook(int kind) {
    _defaultHooks |= static_cast<std::uint8_t>(1u << kind);
    if (_hookIndex[kind] < 0) return;
    Engine::HookList& list = engine()._hooks[kind];
    list.items[static_cast<std::size_t>(_hookIndex[kind])] = nullptr;
    _hookIndex[kind] = -1;
    list.hasGaps = true;  // closed up after the pass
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

}  // namespace engine
