/*
 * Counts down timers that sit on one of two shared holder objects. Create finds or makes the
 * holder, adds a timer and arms it through StartTimer; Update then takes off each frame's time and
 * handles the end. The time left and the stopped flag together gate Update.
 */
#include "foundation/timing/simple_timer.h"

#include <utility>

#include "platform/core/guarded_call.h"
#include "platform/core/time.h"

namespace {

// A holder marked for destruction can still read as present; a timer added to it would go with it.
bool Lasting(const engine::Handle<engine::GameObject>& holder) { return holder && !holder->IsBeingDestroyed(); }

}  // namespace

SimpleTimer& SimpleTimer::Create(float targetTime, std::function<void()> endAction, bool doNotDestroyOnEnd,
                                 bool autoRestart, bool doNotDestroyOnLoadNewScene) {
    engine::Engine& e = engine::Engine::Current();
    engine::Handle<engine::GameObject>& holder = doNotDestroyOnLoadNewScene ? _parentAlwaysOn : _parent;
    if (!Lasting(holder)) {
        engine::GameObject& made =
            e.CreateObject(doNotDestroyOnLoadNewScene ? "Simple Timer (DoNotDestroy)" : "Simple Timer");
        if (doNotDestroyOnLoadNewScene) e.DontDestroyOnLoad(made);
        holder = &made;
    }
    SimpleTimer& timer = holder->AddComponent<SimpleTimer>();
    timer.StartTimer(targetTime, std::move(endAction), doNotDestroyOnEnd, autoRestart);
    return timer;
}

void SimpleTimer::StartTimer(float targetTime, std::function<void()> endAction, bool doNotDestroyOnEnd,
                             bool autoRestart) {
    _stopped = false;
    _targetTimeStart = _targetTime = targetTime;
    _endAction = std::move(endAction);
    _doNotDestroyOnEnd = doNotDestroyOnEnd;
    _autoRestart = autoRestart;
}

void SimpleTimer::Restart() {
    _stopped = false;
    _targetTime = _targetTimeStart;
}

void SimpleTimer::Stop() {
    // Destruction waits for the end of the frame; until then the zero time and the flag keep
    // Update idle.
    _targetTime = 0;
    _stopped = true;
    engine().Destroy(*this);
}

void SimpleTimer::Update() {
    if (_stopped || _targetTime <= 0) return;
    _targetTime -= engine::Time::deltaTime();
    if (_targetTime > 0) return;
    if (_endAction) {
        // Kept alive for the call: the end action may re-arm this timer with another action.
        auto action = _endAction;
        engine::Handle<SimpleTimer> self(this);
        engine::GuardedCall("SimpleTimer end action", this, action);
        if (!self) return;  // the end action destroyed its own timer at once
    }
    if (_autoRestart) {
        // Restart clears the stopped flag, which would undo a Pause from the end action. Overshoot
        // is not carried over: 0.25 left minus a 0.5 frame gives -0.25, then the full length
        // again.
        if (!_stopped) Restart();
    } else if (!_doNotDestroyOnEnd) {
        engine().Destroy(*this);
    }
}
