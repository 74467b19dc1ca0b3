/*
 * Pins down when delayed calls fire, in which order, and what drops them. The tests schedule work
 * through DODelay, drive the engine with Step or Frames, and then compare counters or a log that
 * the callbacks write. Pending calls are shared state reached through static functions, so cases
 * that must not see each other's calls restart the engine first. A pass checks a call before
 * adding the current frame's time, which is why several tests need one step more than the delay
 * suggests.
 */
#include "foundation/timing/delay_invoker.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "foundation/helpers/helper_functions.h"

using namespace engine;
using Strings = std::vector<std::string>;

namespace {

class DelayInvokerTest : public testing_support::EngineTest {};

TEST_F(DelayInvokerTest, ACallFiresAtTheFirstPassWhoseEarlierFramesAddUpToItsDelay) {
    struct Case {
        float delay, frame, timeScale;
        int expectedPass;
    };
    const Case cases[] = {
        {0, 0.25f, 1, 1},     // next pass, never at once
        {-3, 0.25f, 1, 1},    // a negative delay too
        {1, 0.25f, 1, 5},     // checks see 0, 0.25, 0.5, 0.75, 1.0
        {0.5f, 0.2f, 1, 4},   // 0, 0.2, 0.4, 0.6
        {1, 0.25f, 2, 3},     // scaled time: 0, 0.5, 1.0
        {0.3f, 0.25f, 0, 0},  // stopped time never reaches a positive delay
    };
    for (const auto& c : cases) {
        RestartEngine();
        Engine().SetTimeScale(c.timeScale);
        // The callback captures pass by reference, so it records the number of the step during
        // which it ran. Zero stands for "not fired".
        int firedAt = 0, pass = 0;
        DelayInvoker::DODelay(c.delay, [&] { firedAt = pass; });
        EXPECT_EQ(firedAt, 0) << "fired inside DODelay";
        // Eight passes leave room beyond the latest expected one, the fifth. The loop stops as
        // soon as the call fires; with stopped time it runs to the end and firedAt stays 0.
        for (pass = 1; pass <= 8 && firedAt == 0; ++pass) Engine().Step(c.frame);
        EXPECT_EQ(firedAt, c.expectedPass) << "delay " << c.delay << " frame " << c.frame << " x" << c.timeScale;
    }
}

TEST_F(DelayInvokerTest, DueCallsRunInSchedulingOrderAndCallsAddedDuringThePassRunInIt) {
    Strings log;
    DelayInvoker::DODelay(0.1f, [&] { log.push_back("a"); });
    DelayInvoker::DODelay(0.1f, [&] {
        log.push_back("b");
        // Due immediately, but queued behind what is already pending. It therefore runs in the
        // same pass, after "c" and not straight after "b".
        DelayInvoker::DODelay(0, [&] { log.push_back("b's follow-up"); });
    });
    DelayInvoker::DODelay(0.1f, [&] { log.push_back("c"); });  // behind a removed entry: not skipped
    DelayInvoker::DODelay(5, [&] { log.push_back("late"); });
    // The first pass still sees 0 elapsed, so even the 0.1 calls wait. The second pass sees 0.1
    // and runs them.
    Engine().Step(0.1f);
    EXPECT_TRUE(log.empty());
    Engine().Step(0.1f);
    EXPECT_EQ(log, (Strings{"a", "b", "c", "b's follow-up"}));
    // Only "late" remains: the calls that ran, including the one added during the pass, have left
    // the list.
    EXPECT_EQ(DelayInvoker::PendingCount(), 1u);
}

TEST_F(DelayInvokerTest, ARaisingCallIsLoggedWithItsOwnerAndThePassGoesOn) {
    LogCapture capture;
    int failing = 0, after = 0;
    const GameObject& sheep = Engine().CreateObject("Sheep");
    // The overload with an owner: the owner's name goes into the log line that is checked below.
    DelayInvoker::DODelay(0, sheep, [&] {
        ++failing;
        throw std::runtime_error("broken call");
    });
    DelayInvoker::DODelay(0, [&] { ++after; });
    Frames(1);
    EXPECT_EQ(failing, 1);
    EXPECT_EQ(after, 1) << "the calls behind a failure still run";
    EXPECT_EQ(capture.Count("Exception in delayed call of Sheep: broken call"), 1);
    // Further passes would raise the counter again if the failed call were still pending.
    Frames(2);
    EXPECT_EQ(failing, 1) << "a call that raised is not retried";
}

TEST_F(DelayInvokerTest, PendingCallsAndTheHolderSurviveASceneLoad) {
    Engine().RegisterScene("Level", nullptr);
    int fired = 0;
    DelayInvoker::DODelay(0.1f, [&] { ++fired; });
    Handle<GameObject> holder(Engine().Find("[DelayInvoker]"));
    // Without this check a missing holder could let the last comparison pass by matching null with
    // null.
    ASSERT_TRUE(holder);
    Engine().LoadScene("Level");
    Frames(10);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(Engine().Find("[DelayInvoker]"), holder.get());
}

// A component whose delayed work captures `this`.
struct Regrower : Component {};

// Runs both schedulers against six fates of the owner. Only destruction of the owner or its object
// cancels the call; being inactive does not.
TEST_F(DelayInvokerTest, ACallWithAnOwnerIsDroppedOnceTheOwnerIsDestroyed) {
    // Both ways of delaying work for an object: a scheduled call and a delay tween targeting it.
    using Action = std::function<void()>;
    const struct {
        const char* name;
        void (*schedule)(Regrower&, Action);
    } schedulers[] = {
        {"DelayInvoker", [](Regrower& owner, Action f) { DelayInvoker::DODelay(0.25f, owner, f); }},
        {"delay tween",
         [](Regrower& owner, Action f) { Utility::HelperFunctions::DODelay(0.25f, owner).OnComplete(f); }},
    };
    const struct {
        const char* fate;
        void (*apply)(engine::Engine&, Regrower&);
        bool fires;
    } fates[] = {
        {"lives", [](engine::Engine&, Regrower&) {}, true},
        {"switched off", [](engine::Engine&, Regrower& r) { r.gameObject().SetActive(false); }, true},
        {"kept across a scene load",
         [](engine::Engine& e, Regrower& r) {
             // The mark has to be set before the load, or the owner would go with its scene as in
             // the last row.
             e.DontDestroyOnLoad(r.gameObject());
             e.LoadScene("Level");
         },
         true},
        {"component destroyed", [](engine::Engine& e, Regrower& r) { e.Destroy(r); }, false},
        {"object destroyed", [](engine::Engine& e, Regrower& r) { e.Destroy(r.gameObject()); }, false},
        {"destroyed by a scene load", [](engine::Engine& e, Regrower&) { e.LoadScene("Level"); }, false},
    };
    for (const auto& s : schedulers) {
        for (const auto& f : fates) {
            RestartEngine();
            Engine().RegisterScene("Level", nullptr);
            Regrower& owner = Engine().CreateObject("Pasture").AddComponent<Regrower>();
            int fired = 0;
            // The owner is passed along with the callback, since a bare callback gives the
            // scheduler nothing to watch.
            s.schedule(owner, [&] { ++fired; });
            f.apply(Engine(), owner);
            // Eight steps of 0.125 make 1 second, four times the delay. A count of 0 therefore
            // means the call was dropped, not that it was still waiting.
            for (int frame = 0; frame < 8; ++frame) Engine().Step(0.125f);
            EXPECT_EQ(fired, f.fires ? 1 : 0) << s.name << ", owner " << f.fate;
            EXPECT_EQ(DelayInvoker::PendingCount(), 0u) << s.name << ", owner " << f.fate;
        }
    }
}

TEST_F(DelayInvokerTest, OneHolderAdvancesTheCalls) {
    int fired = 0;
    DelayInvoker::DODelay(0.05f, [&] { ++fired; });
    // A second holder goes away instead of advancing the calls twice.
    auto& duplicate = Engine().CreateObject("[DelayInvoker]");
    duplicate.AddComponent<DelayInvokerComponent>();
    // The handle turns false once the object is destroyed, whereas the reference must not be used
    // after that.
    Handle<GameObject> dup(&duplicate);
    Engine().Step(0.04f);
    EXPECT_FALSE(dup);
    EXPECT_EQ(fired, 0);

    // A holder destroyed by other means is made again by the next call.
    Engine().DestroyImmediate(DelayInvokerInstance::Instance->gameObject());
    // The earlier call is still pending with 0.04 of its 0.05 behind it, because losing the holder
    // does not lose the calls. This new call brings the holder back, and both then fire, giving 2.
    DelayInvoker::DODelay(0, [&] { ++fired; });
    Frames(2);
    EXPECT_EQ(fired, 2);
}

TEST_F(DelayInvokerTest, AFreshEngineForgetsPendingCalls) {
    int fired = 0;
    DelayInvoker::DODelay(0, [&] { ++fired; });
    DelayInvoker::DODelay(0, nullptr);  // an empty call is dropped when due
    RestartEngine();
    EXPECT_EQ(DelayInvoker::PendingCount(), 0u);
    // Had the zero-delay call been carried over, it would fire in the first of these passes.
    Frames(3);
    EXPECT_EQ(fired, 0);
}

}  // namespace
