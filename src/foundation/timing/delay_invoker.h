#pragma once
// Delayed calls: `DelayInvoker::DODelay(1.5f, [this] { Regrow(); })` runs the callback once, after
// 1.5 seconds of scaled game time. Calls cannot be cancelled and survive scene loads; the
// scheduler is advanced once per frame by its holder object "[DelayInvoker]", which survives scene
// loads too. A call that captures an object it belongs to names that object as its owner,
// `DelayInvoker::DODelay(1.5f, *this, [this] { Regrow(); })`, and is dropped silently once the
// owner has been destroyed (by a scene load too), so it never runs on a dead object.
//
// Timing: each frame's pass checks a call before adding the frame's time to it, so a call fires in
// the first pass at which the frame times of the earlier passes since scheduling add up to its
// delay (a delay of 0 or less fires at the next pass, never inside DODelay). Calls scheduled during
// a pass are visited in that same pass. Due calls fire in scheduling order.
//
// A callback that raises is dropped (it ran; it is not retried); its exception is logged with the
// call's owner, and the pass goes on with the calls behind it. A fresh engine starts with no
// pending calls.

#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/engine_scoped.h"
#include "platform/core/inplace_function.h"

class DelayInvokerComponent;

class DelayInvoker {
public:
    class DelayTimer {
    public:
        float Timer = 0;           // seconds accumulated so far
        float Delay = 0;           // seconds to wait
        engine::HandleBase Owner;  // reads empty once the owner has been destroyed
        bool HasOwner = false;
    };

    // A call's callback: captures of up to 48 bytes are kept in the list itself, so that a warm
    // scheduler takes calls without heap allocations.
    using Action = engine::InplaceFunction<void(), 48>;

    // Schedules `action` to run once after `delay` seconds. An empty action is dropped when due.
    static void DODelay(float delay, Action action);
    // The same for a call that belongs to `owner`: dropped without running once the owner has
    // been destroyed (at the end of the frame of its Destroy, or by a scene load). A disabled or
    // inactive owner still gets its call.
    static void DODelay(float delay, const engine::Object& owner, Action action);

    // Advances every pending call by one frame; called by the holder once per frame.
    static void Update();

    // Calls not yet run.
    static std::size_t PendingCount() { return s_timerList.size(); }

private:
    static void SetUp();

    static inline engine::EngineScoped<std::vector<std::pair<DelayTimer, Action>>> s_timerList;
};

class DelayInvokerInstance {
public:
    // The live holder; empty before the first DODelay and after a fresh engine.
    static inline engine::EngineScoped<engine::Handle<DelayInvokerComponent>> Instance;

    // Makes "[DelayInvoker]" (kept across scene loads) unless a live holder exists.
    static void Create();
};

// Lives on "[DelayInvoker]" and advances the scheduler each frame. A second holder destroys its
// scene object at creation.
class DelayInvokerComponent : public engine::Component {
protected:
    void Awake() override;
    void Update() override;
};
