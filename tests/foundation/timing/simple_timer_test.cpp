/*
 * Checks the life of a countdown timer: running out, pausing, restarting, stopping and sharing a
 * holder object. Timers come from SimpleTimer::Create and advance with engine steps, while the
 * tests count end actions and use handles to see whether a timer still exists. A timer is
 * destroyed when it runs out unless it is kept or restarts itself, so a plain reference may be
 * used afterwards only in those cases.
 */
#include "foundation/timing/simple_timer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine_fixture.h"

using namespace engine;

namespace {

class SimpleTimerTest : public testing_support::EngineTest {
protected:
    // A quarter is exact in binary floating point, so four steps add up to exactly 1 with no
    // rounding.
    void Step() { Engine().Step(0.25f); }
};

TEST_F(SimpleTimerTest, WhatATimerDoesWhenItRunsOut) {
    struct Case {
        const char* what;
        bool doNotDestroyOnEnd, autoRestart, pauseInEndAction, withAction;
        bool alive, stopped;
        float timeLeft;
    };
    const Case cases[] = {
        {"default: destroyed", false, false, false, true, false, true, 0},
        {"without an end action: destroyed", false, false, false, false, false, true, 0},
        {"kept with no time left", true, false, false, true, true, false, 0},
        {"auto-restart: runs again", false, true, false, true, true, false, 1},
        {"auto-restart paused by its action: stays paused", false, true, true, true, true, true, 0},
    };
    for (const auto& c : cases) {
        RestartEngine();
        int ends = 0;
        // Declared before the action, which captures it by reference and is built before the timer
        // exists. This works because the action first runs in a later step, after the pointer is
        // set.
        SimpleTimer* timer = nullptr;
        std::function<void()> action;
        if (c.withAction)
            action = [&] {
                ++ends;
                if (c.pauseInEndAction) timer->Pause();
            };
        timer = &SimpleTimer::Create(1, action, c.doNotDestroyOnEnd, c.autoRestart);
        Handle<SimpleTimer> handle(timer);
        // Three steps reach 0.75 of 1, so the action must not have run; the fourth step is the one
        // that ends the timer.
        for (int i = 0; i < 3; ++i) Step();
        EXPECT_EQ(ends, 0) << c.what;
        Step();
        EXPECT_EQ(ends, c.withAction ? 1 : 0) << c.what;
        ASSERT_EQ(static_cast<bool>(handle), c.alive) << c.what;
        // A destroyed timer leaves the pointer dangling, so its state is checked only for rows
        // that expect it alive.
        if (!c.alive) continue;
        EXPECT_EQ(timer->IsStopped(), c.stopped) << c.what;
        // The clamp lets a timer that ended slightly below zero count as having no time left.
        EXPECT_NEAR(std::max(timer->TimeLeft(), 0.0f), c.timeLeft, 1e-5f) << c.what;
    }
}

TEST_F(SimpleTimerTest, PauseContinueRestartAndSetTimer) {
    int ends = 0;
    SimpleTimer& timer = SimpleTimer::Create(
        1, [&] { ++ends; }, true);
    Step();
    // The eight steps that follow are 2 seconds, twice the full length, yet 0.75 stays on the
    // clock. After Continue, three steps use it up.
    timer.Pause();
    for (int i = 0; i < 8; ++i) Step();
    EXPECT_FLOAT_EQ(timer.TimeLeft(), 0.75f);
    timer.Continue();
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(ends, 1);

    // Also sets a timer that has already ended running again: two quarter steps finish the 0.5 and
    // bring the second end.
    timer.SetTimer(0.5f);  // the length Restart returns to stays 1
    Step();
    Step();
    EXPECT_EQ(ends, 2);
    timer.Restart();
    EXPECT_FLOAT_EQ(timer.TimeLeft(), 1);
}

TEST_F(SimpleTimerTest, StopDestroysWithoutTheEndAction) {
    int ends = 0;
    SimpleTimer& timer = SimpleTimer::Create(0.25f, [&] { ++ends; });
    Handle<SimpleTimer> handle(&timer);
    // The timer was due at the very next step, so an action that survived Stop would show up in
    // the count.
    timer.Stop();
    Step();
    Step();
    EXPECT_FALSE(handle);
    EXPECT_EQ(ends, 0);
}

TEST_F(SimpleTimerTest, AFailingEndActionIsLoggedAndTheTimerGoesOn) {
    LogCapture capture;
    int ends = 0;
    SimpleTimer& timer = SimpleTimer::Create(
        0.25f,
        [&] {
            ++ends;
            throw std::runtime_error("end action broke");
        },
        false, true);
    // The length equals one step, so each step ends the timer once and logs one failure.
    Step();
    Step();
    EXPECT_EQ(ends, 2) << "auto-restart continues after a failure";
    EXPECT_EQ(capture.Count("end action broke"), 2);
    EXPECT_FALSE(timer.IsStopped());
}

TEST_F(SimpleTimerTest, TimersShareAHolderOfTheirKind) {
    Engine().RegisterScene("Level", nullptr);
    SimpleTimer& a = SimpleTimer::Create(10, nullptr);
    SimpleTimer& b = SimpleTimer::Create(10, nullptr);
    // The fifth argument puts the timer on a separate holder that outlives scene loads.
    SimpleTimer& kept = SimpleTimer::Create(10, nullptr, false, false, true);
    EXPECT_EQ(&a.gameObject(), &b.gameObject());
    EXPECT_EQ(a.gameObject().name, "Simple Timer");
    EXPECT_EQ(kept.gameObject().name, "Simple Timer (DoNotDestroy)");
    Handle<SimpleTimer> keptHandle(&kept), sceneHandle(&a);
    Engine().LoadScene("Level");
    EXPECT_FALSE(sceneHandle);
    EXPECT_TRUE(keptHandle);
    EXPECT_EQ(SimpleTimer::Create(1, nullptr).gameObject().name, "Simple Timer") << "the scene holder is made again";
}

}  // namespace
