#pragma once
// A countdown component with pause, continue, restart and stop, in seconds of scaled game time.
//
//     SimpleTimer& t = SimpleTimer::Create(3.0f, [] { ... });
//
// Timers live on a shared holder object: "Simple Timer", which goes with its scene, or
// "Simple Timer (DoNotDestroy)", kept across scene loads. When the time runs out the end action
// runs; then the timer restarts (autoRestart, unless the end action paused or stopped it), is
// destroyed (the default), or stays with no time left (doNotDestroyOnEnd). A failure raised by the
// end action does not stop the timer; it is logged.

#include <functional>

#include "platform/core/engine.h"
#include "platform/core/engine_scoped.h"

class SimpleTimer : public engine::Component {
public:
    // A running timer on the shared holder of its kind (made when missing).
    static SimpleTimer& Create(float targetTime, std::function<void()> endAction, bool doNotDestroyOnEnd = false,
                               bool autoRestart = false, bool doNotDestroyOnLoadNewScene = false);

    // (Re)arms this timer with a new length.
    void StartTimer(float targetTime, std::function<void()> endAction, bool doNotDestroyOnEnd = false,
                    bool autoRestart = false);
    // Runs again from the full length.
    void Restart();
    // Ends the timer at once, without its end action, and destroys it.
    void Stop();
    void Pause() { _stopped = true; }
    void Continue() { _stopped = false; }
    // Sets the time left; the length that Restart returns to is kept.
    void SetTimer(float targetTime) { _targetTime = targetTime; }

    // Seconds left; 0 or less once run out.
    float TimeLeft() const { return _targetTime; }
    // Paused or stopped.
    bool IsStopped() const { return _stopped; }

protected:
    void Update() override;

private:
    static inline engine::EngineScoped<engine::Handle<engine::GameObject>> _parent;
    static inline engine::EngineScoped<engine::Handle<engine::GameObject>> _parentAlwaysOn;

    float _targetTimeStart = 0;
    float _targetTime = 0;
    std::function<void()> _endAction;
    bool _stopped = false;
    bool _doNotDestroyOnEnd = false;
    bool _autoRestart = false;
};
