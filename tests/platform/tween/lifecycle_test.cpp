/*
 * Follows tweens from creation to their end: when the start is read, how the end is written, and
 * what kills, destroyed targets, changed settings and throwing callbacks do on the way. The tests
 * make tweens, let the engine run for a chosen time, then compare the driven values, the callback
 * counts and the state of the handles. Many loop over a table of cases whose values are locals
 * captured by reference, so a tween that could outlast its case is killed by hand. Times are
 * mostly quarters and halves, which floats hold exactly, so plain equality often works.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/physics/physics_world.h"
#include "tween_fixture.h"

using namespace engine;

namespace {

class LifecycleTest : public TweenTest {};

// Carries no data: it serves as a tween's target that can be destroyed while the tweened value
// itself lives on.
struct Owner : Component {};

// Linear from 4 to 10 gives 7 at half time. A start read when the tween was made would be 0 and
// give about 5; one read after the first move would be 2 and give about 6.
TEST_F(LifecycleTest, TheStartValueIsReadWhenTheTweenStartsNotWhenItIsMade) {
    struct Case {
        const char* name;
        float delay;
    };
    for (const Case& c : {Case{"no delay", 0}, Case{"after a delay", 0.5f}}) {
        RestartEngine();
        Transform& t = Make("Mover");
        bool startSawMove = false;
        DOMove(t, {10, 0, 0}, 1).SetEase(Ease::Linear).SetDelay(c.delay).OnStart([&] {
            // Seeing 4 here also shows that the tween has written nothing yet when OnStart runs.
            startSawMove = t.position().x == 4;
        });
        t.SetPosition({2, 0, 0});
        if (c.delay > 0) {
            Advance(0.25f);
            EXPECT_EQ(t.position().x, 2) << c.name << ": nothing is written during the delay";
            // Stops 0.1 ms short of the 0.5 s delay, so that the move to 4 still comes before the
            // start. The step after it makes up the difference and leaves the tween half way.
            Advance(0.25f - 1e-4f);
        }
        t.SetPosition({4, 0, 0});
        Advance(0.5f + 1e-4f);
        // Without a delay the last step plays 0.5001 s and gives 4 + 6 * 0.5001 = 7.0006, hence
        // the tolerance.
        EXPECT_NEAR(t.position().x, 7, 1e-3f) << c.name;
        EXPECT_TRUE(startSawMove) << c.name << ": OnStart runs after the start value is read";
    }
}

TEST_F(LifecycleTest, TheEndValueIsWrittenExactlyBeforeTheCompletionCallback) {
    Transform& t = Make("Target", {0.3f, 0.7f, -1.1f});
    Swatch& swatch = t.gameObject().AddComponent<Swatch>();
    Group& group = t.gameObject().AddComponent<Group>();
    // End values such as 1/3 and 0.7 have no exact binary form, so interpolating up to them could
    // miss by a rounding error. The float cases compare with ==, which asks for the end itself and
    // not for a value near it.
    float direct = 0.1f, viaSetter = 0.2f;
    Vector3 vector{1, 2, 3};
    Color color = Color::black();
    struct Case {
        const char* name;
        std::function<Tween()> make;
        std::function<bool()> atEnd;
    };
    const Case cases[] = {
        {"float in place", [&] { return Tweens::To(direct, 1.0f / 3, 0.3f); }, [&] { return direct == 1.0f / 3; }},
        {"float through a setter",
         [&] { return Tweens::To([&] { return viaSetter; }, [&](float v) { viaSetter = v; }, 0.7f, 0.3f); },
         [&] { return viaSetter == 0.7f; }},
        {"vector through a setter",
         [&] {
             return Tweens::To([&] { return vector; }, [&](Vector3 v) { vector = v; }, Vector3{0.1f, 0.2f, 0.3f}, 0.3f);
         },
         [&] {
             return vector == Vector3{0.1f, 0.2f, 0.3f};
         }},
        {"colour through a setter",
         [&] {
             return Tweens::To([&] { return color; }, [&](Color c) { color = c; }, Color{0.3f, 0.6f, 0.9f, 0.1f}, 0.3f);
         },
         [&] {
             return color == Color{0.3f, 0.6f, 0.9f, 0.1f};
         }},
        {"position",
         [&] {
             return DOMove(t, {1.1f, 2.2f, 3.3f}, 0.3f);
         },
         [&] {
             return t.position() == Vector3{1.1f, 2.2f, 3.3f};
         }},
        {"local y", [&] { return DOLocalMoveY(t, 0.9f, 0.3f).SetEase(Ease::OutBack); },
         [&] { return t.localPosition().y == 0.9f; }},
        {"scale", [&] { return DOScale(t, 0.35f, 0.3f).SetEase(Ease::InOutSine); },
         [&] {
             return t.localScale() == Vector3{0.35f, 0.35f, 0.35f};
         }},
        {"rotation", [&] { return DORotateQuaternion(t, Quaternion::Euler(10, 20, 30), 0.3f); },
         [&] { return t.rotation() == Quaternion::Euler(10, 20, 30); }},
        {"colour",
         [&] {
             return DOColor(swatch, Color{0.1f, 0.2f, 0.3f, 0.4f}, 0.3f);
         },
         [&] {
             return swatch.value == Color{0.1f, 0.2f, 0.3f, 0.4f};
         }},
        {"opacity", [&] { return DOFade(group, 0.3f, 0.3f).SetEase(Ease::OutElastic); },
         [&] { return group.opacity == 0.3f; }},
    };
    for (const Case& c : cases) {
        int completions = 0;
        bool endSeenInCallback = false;
        // atEnd is asked inside the callback too, because a check after the step could not tell
        // whether the end was written before or after OnComplete ran.
        Tween tween = c.make().OnComplete([&] {
            ++completions;
            endSeenInCallback = c.atEnd();
        });
        // At 1/60 s a frame, 17 frames stay short of the 0.3 s duration and 19 make 0.3167 s.
        // Frame 18 falls on 0.3 s itself, where rounding could decide either way, so nothing is
        // checked there.
        Frames(17);  // 0.2833 s
        EXPECT_FALSE(c.atEnd()) << c.name;
        EXPECT_TRUE(tween.IsActive()) << c.name;
        Frames(2);
        EXPECT_TRUE(c.atEnd()) << c.name;
        EXPECT_TRUE(endSeenInCallback) << c.name;
        EXPECT_EQ(completions, 1) << c.name;
        EXPECT_FALSE(tween.IsActive()) << c.name;
        Frames(3);
        EXPECT_EQ(completions, 1) << c.name;
    }
}

TEST_F(LifecycleTest, AKilledTweenStopsWhereItIsAndCompletesOnlyWhenAsked) {
    struct Case {
        bool complete;
        float expected;
        int completions;
    };
    // A plain kill at half time leaves the value at 5 and drops the completion; a completing one
    // jumps to 10 and runs OnComplete once.
    for (const Case& c : {Case{false, 5, 0}, Case{true, 10, 1}}) {
        float value = 0;
        int completions = 0, updates = 0;
        Tween tween = Tweens::To(value, 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
        Advance(0.5f);
        // Attached after the step to 0.5 s, so the count covers what Kill itself does: finishing
        // the tween runs one update, dropping it runs none.
        tween.OnUpdate([&] { ++updates; });
        tween.Kill(c.complete);
        EXPECT_EQ(value, c.expected) << c.complete;
        EXPECT_FALSE(tween.IsActive());
        // Reaches the 1 s mark, where a tween still running would have written 10 and completed.
        Advance(0.5f);
        EXPECT_EQ(value, c.expected) << c.complete;
        EXPECT_EQ(completions, c.completions) << c.complete;
        EXPECT_EQ(updates, c.complete ? 1 : 0);
        tween.Kill(true);  // a handle to an ended tween does nothing
        EXPECT_EQ(completions, c.completions);
    }
}

TEST_F(LifecycleTest, CompletingATweenThatHasNotStartedRunsItsWholeLife) {
    Transform& t = Make("T", {1, 0, 0});
    std::vector<std::string> calls;
    Tween tween = DOMoveX(t, 3, 1).SetDelay(2).OnStart([&] { calls.push_back("start"); }).OnComplete([&] {
        calls.push_back("complete");
    });
    // No time passes in this test: this call alone has to skip the 2 s delay, run OnStart, write
    // the end and run OnComplete.
    tween.Complete();
    EXPECT_EQ(t.position().x, 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete"}));
}

TEST_F(LifecycleTest, KillingByTargetLeavesOtherTargetsRunning) {
    Transform& a = Make("A");
    Transform& b = Make("B");
    int aCompletions = 0;
    DOMove(a, {4, 0, 0}, 1).OnComplete([&] { ++aCompletions; });
    DOScale(a, 2.0f, 1).OnComplete([&] { ++aCompletions; });
    DOMove(b, {4, 0, 0}, 1).SetEase(Ease::Linear);
    Advance(0.5f);
    const Vector3 aWhenKilled = a.position();
    EXPECT_TRUE(Tweens::IsTweening(a));
    // The result counts the tweens ended, here the move and the scale of a. Neither completes, so
    // aCompletions stays 0.
    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(Tweens::IsTweening(b));
    Advance(0.5f);
    EXPECT_EQ(a.position(), aWhenKilled);
    EXPECT_EQ(aCompletions, 0);
    EXPECT_EQ(b.position(), (Vector3{4, 0, 0}));
    EXPECT_FALSE(Tweens::IsTweening(b));
}

TEST_F(LifecycleTest, ATweenWhoseTargetIsDestroyedEndsSilently) {
    LogCapture log;
    GameObject& object = Engine().CreateObject("Doomed");
    Swatch& swatch = object.AddComponent<Swatch>();
    Swatch* raw = &swatch;
    int completions = 0;
    DOMove(object.transform(), {5, 0, 0}, 1).OnComplete([&] { ++completions; });
    // A setter that would write into the destroyed component if the tween outlived it.
    Tween viaSetter =
        Tweens::To([raw] { return raw->value.r; }, [raw](float v) { raw->value.r = v; }, 0.0f, 1).SetTarget(swatch);
    // Lets both tweens start while the object still lives, so that they lose it in mid-run.
    Advance(0.25f);
    Engine().Destroy(object);
    Advance(0.25f);
    // Takes the time to 1.5 s, past the 1 s duration, so a move that had survived would have
    // completed and been counted.
    Advance(1);
    EXPECT_FALSE(viaSetter.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Service().ActiveCount(), 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LifecycleTest, CompletingTheTweensOfADestroyedObjectEndsThemSilently) {
    // Not yet started: completing would have to read a start value from the destroyed object.
    struct Case {
        const char* name;
        std::function<Tween(GameObject&)> make;
        bool viaKillAll;
    };
    const Case cases[] = {
        {"move, Complete",
         [](GameObject& o) {
             return DOMove(o.transform(), {1, 0, 0}, 1);
         },
         false},
        {"colour, KillAll", [](GameObject& o) { return DOColor(o.AddComponent<Swatch>(), Color::red(), 1); }, true},
        {"shake, Complete", [](GameObject& o) { return DOShakeScale(o.transform(), 1, 0.5f); }, false},
        {"jump, KillAll",
         [](GameObject& o) {
             return DOJump(o.transform(), {1, 0, 0}, 1, 1, 1);
         },
         true},
    };
    for (const Case& c : cases) {
        GameObject& object = Engine().CreateObject(c.name);
        int calls = 0;
        // One counter serves both callbacks, so zero means that neither ran. On a live target,
        // completing an unstarted tween would run both.
        Tween tween = c.make(object).SetDelay(0.5f).OnStart([&] { ++calls; }).OnComplete([&] { ++calls; });
        Engine().DestroyImmediate(object);
        // KillAll(true) asks for completion as well, so both branches try to complete the tween,
        // one across the service and one through the handle.
        if (c.viaKillAll)
            Tweens::KillAll(true);
        else
            tween.Complete();
        EXPECT_FALSE(tween.IsActive()) << c.name;
        EXPECT_EQ(calls, 0) << c.name;
        EXPECT_EQ(Service().ActiveCount(), 0) << c.name;
    }
}

TEST_F(LifecycleTest, SettingsChangedWhileATweenRunsTakeEffectAtTheNextStep) {
    struct Case {
        const char* name;
        std::function<void(Tween&, int& updates)> change;  // at 0.5 s of a 1 s linear tween
        float at75, at125;                                 // the value at 0.75 s and 1.25 s
        bool activeAt125;
        int updates;
    };
    // A new curve applies to the whole elapsed time, not from the change on: InQuad gives 0.75 *
    // 0.75 = 0.5625 at 0.75 s. With a second loop, 1.25 s is a quarter into the next pass. The
    // update callback counts 2, for the steps to 0.75 s and 1 s; the step to 1.25 s finds the
    // tween ended.
    const Case cases[] = {
        {"another quadratic curve", [](Tween& t, int&) { t.SetEase(Ease::InQuad); }, 0.5625f, 1, false, 0},
        {"a curve of another kind", [](Tween& t, int&) { t.SetEase(Ease::InOutSine); }, 0.8535534f, 1, false, 0},
        {"a second loop", [](Tween& t, int&) { t.SetLoops(2); }, 0.75f, 0.25f, true, 0},
        {"an update callback", [](Tween& t, int& updates) { t.OnUpdate([&updates] { ++updates; }); }, 0.75f, 1, false,
         2},
    };
    for (const Case& c : cases) {
        float value = 0;
        int updates = 0;
        Tween tween = Tweens::To(value, 1, 1).SetEase(Ease::Linear);
        Advance(0.5f);
        c.change(tween, updates);
        Advance(0.25f);
        EXPECT_NEAR(value, c.at75, 1e-5f) << c.name;
        Advance(0.25f);
        Advance(0.25f);
        EXPECT_NEAR(value, c.at125, 1e-5f) << c.name;
        EXPECT_EQ(tween.IsActive(), c.activeAt125) << c.name;
        EXPECT_EQ(updates, c.updates) << c.name;
        // The tween given a second loop is still running and writes to value, a local of this
        // pass, so it must end before the next case advances time.
        tween.Kill();
    }
}

TEST_F(LifecycleTest, TweensOnThePhysicsStepAdvanceOnlyOnPhysicsSteps) {
    // Physics steps of 0.02 s; frames of 0.01 s make one step every second frame.
    float onFrames = 0, onSteps = 0;
    Tweens::To(onFrames, 1, 0.1f).SetEase(Ease::Linear);
    // The 0.1 s take five physics steps, each adding 0.2 to the value.
    Tween fixed = Tweens::To(onSteps, 1, 0.1f).SetEase(Ease::Linear).SetUpdate(UpdateType::Fixed);
    Advance(0.01f);
    EXPECT_NEAR(onFrames, 0.1f, 1e-5f);
    EXPECT_EQ(onSteps, 0);
    Advance(0.01f);
    EXPECT_NEAR(onFrames, 0.2f, 1e-5f);
    EXPECT_NEAR(onSteps, 0.2f, 1e-5f);
    // With game time standing still, ten more frames bring no physics step and the value stays at
    // 0.2.
    Engine().SetTimeScale(0);
    Engine().Run(10, 0.01f);
    EXPECT_NEAR(onSteps, 0.2f, 1e-5f);
    Engine().SetTimeScale(1);
    // Four steps are left from 0.2 to 1, and ten frames of 0.01 s are enough for them.
    Engine().Run(10, 0.01f);
    EXPECT_EQ(onSteps, 1);
    EXPECT_FALSE(fixed.IsActive());
}

TEST_F(LifecycleTest, APhysicsStepTweenMovesThingsBeforeThatStepsContactTest) {
    Transform& zone = Make("Zone");
    SphereCollider& zoneShape = zone.gameObject().AddComponent<SphereCollider>();
    zoneShape.isTrigger = true;
    Transform& crate = Make("Crate", {5, 0, 0});
    crate.gameObject().AddComponent<Rigidbody>().isKinematic = true;
    SphereCollider& crateShape = crate.gameObject().AddComponent<SphereCollider>();
    const float step = Engine().time().fixedDeltaTime;
    // Lasting exactly one physics step, the move takes the crate from 5 to 0 within it. If
    // contacts were tested before the tween wrote, the crate would still be found at 5, away from
    // the zone.
    DOMove(crate, {0, 0, 0}, step).SetUpdate(UpdateType::Fixed);
    Advance(step);
    EXPECT_EQ(crate.position(), (Vector3{0, 0, 0}));
    EXPECT_TRUE(PhysicsWorld::Get().InContact(zoneShape, crateShape));
}

TEST_F(LifecycleTest, ATweenWritesNothingOnceItsOwnerIsGoneEvenWithinItsOwnStep) {
    // The value lives outside the owner here, so that a write after the owner has gone shows.
    const struct {
        const char* name;
        bool throughSetter;
        bool rewoundBySequence;  // else the owner goes in the tween's own OnStart
    } cases[] = {
        {"float, OnStart", false, false},
        {"setter, OnStart", true, false},
        {"float, rewound", false, true},
        {"setter, rewound", true, true},
    };
    for (const auto& c : cases) {
        float x = 0;
        GameObject& go = Engine().CreateObject("Owner");
        Owner& owner = go.AddComponent<Owner>();
        auto make = [&](float duration) {
            return c.throughSetter ? Tweens::To([&] { return x; }, [&](float v) { x = v; }, 1, duration)
                                   : Tweens::To(x, 1, duration);
        };
        if (c.rewoundBySequence) {
            Sequence s = Tweens::Sequence();
            // A pass lasts 0.25 + 0.5 = 0.75 s. At 0.5 s the part has ended and the interval is
            // running, so the owner is destroyed while its tween is idle.
            s.Append(make(0.25f).SetTarget(owner)).AppendInterval(0.5f).SetLoops(-1);
            Advance(0.5f);
            ASSERT_EQ(x, 1) << c.name;
            Engine().DestroyImmediate(go);
            Advance(0.5f);  // into the next pass, which would rewind the part
            EXPECT_EQ(x, 1) << c.name;
            s.Kill();
        } else {
            // Destroying the owner here hits the gap between reading the start value and the first
            // write, so x must stay 0 although the step has time to play.
            Tween t = make(1).SetTarget(owner).OnStart([&] { Engine().DestroyImmediate(go); });
            Advance(0.25f);
            EXPECT_EQ(x, 0) << c.name;
            EXPECT_FALSE(t.IsActive()) << c.name;
        }
    }
}

TEST_F(LifecycleTest, ACallbackMayReplaceOrClearItselfWhileItRuns) {
    // The update callback of a tween, and the completion of a sequence part (which runs again
    // at every pass of a looping sequence).
    const struct {
        const char* name;
        bool sequencePart;
        bool clear;
        std::vector<std::string> log;
    } cases[] = {
        {"OnUpdate replaced", false, false, {"old", "new", "new"}},
        {"OnUpdate cleared", false, true, {"old"}},
        {"part OnComplete replaced", true, false, {"old", "new", "new"}},
        {"part OnComplete cleared", true, true, {"old"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> log;
        float x = 0;
        Tween t = c.sequencePart ? Tweens::Delay(0.25f) : Tweens::To(x, 1, 1);
        // The 0.25 s part completes at 0.25, 0.5 and 0.75 s over the three passes, matching the
        // three updates of the plain tween. Its callback is attached later, through the handle of
        // a tween already in the sequence.
        if (c.sequencePart) Tweens::Sequence().Append(t).SetLoops(3);
        // Marks the closure's lifetime: after the reset below and the hand-over to the tween, the
        // running callback holds the last strong reference, so the weak pointer expires when that
        // closure is destroyed.
        auto capture = std::make_shared<int>(0);
        const std::weak_ptr<int> captured = capture;
        std::function<void()> next;
        // For the clearing cases next stays empty, and setting an empty function removes the
        // callback.
        if (!c.clear) next = [&] { log.push_back("new"); };
        std::function<void()> first = [&, capture] {
            c.sequencePart ? t.OnComplete(next) : t.OnUpdate(next);
            // The closure running now must outlive its own replacement.
            log.push_back(captured.expired() ? "freed" : "old");
        };
        capture.reset();
        c.sequencePart ? t.OnComplete(std::move(first)) : t.OnUpdate(std::move(first));
        for (int frame = 0; frame < 3; ++frame) Advance(0.25f);
        EXPECT_EQ(log, c.log) << c.name;
        t.Kill();
    }
}

TEST_F(LifecycleTest, EndedTweensAreRecycledAndTheirOldHandlesStayEnded) {
    std::vector<float> values(40);
    for (float& v : values) Tweens::To(v, 1, 0.25f);
    Advance(0.25f);
    Advance(0.25f);
    // Taken once the forty tweens have ended. The forty made below must fit into the freed slots,
    // so a larger count would mean that slots were not reused.
    const std::size_t slots = Service().SlotCount();
    Tween old = Tweens::To(values[0], 2, 0.25f);
    old.Complete();
    Advance(0.25f);
    std::vector<Tween> fresh;
    for (float& v : values) fresh.push_back(Tweens::To(v, 3, 0.25f));
    EXPECT_EQ(Service().SlotCount(), slots);
    // The old handle must not reach the tween that now uses its slot.
    old.Kill();
    // Had the old handle reached a fresh tween, Kill would have left its value short of 3, and
    // SetLoops(-1) would have kept it active past the next step. The final checks look for both.
    old.SetLoops(-1);
    EXPECT_FALSE(old.IsActive());
    Advance(0.25f);
    for (float v : values) EXPECT_EQ(v, 3);
    for (const Tween& t : fresh) EXPECT_FALSE(t.IsActive());
}

TEST_F(LifecycleTest, CallbacksMayStartKillAndCompleteTweensDuringTheStep) {
    float a = 0, b = 0, c = 0, chained = 0;
    int aCompletions = 0, cCompletions = 0;
    // Declared ahead of a's tween because that OnStart captures it by reference; it is filled in
    // before the first step runs the callback.
    Tween tb;
    // a kills itself from its update, after killing b (further down the list) from its start.
    Tween ta = Tweens::To(a, 1, 1).SetEase(Ease::Linear).OnStart([&] { tb.Kill(); });
    ta.OnUpdate([&] {
          if (a >= 0.5f) ta.Kill();
      }).OnComplete([&] { ++aCompletions; });
    tb = Tweens::To(b, 1, 1);
    // c completes itself from its update; its completion starts another tween.
    Tween tc = Tweens::To(c, 1, 1).SetEase(Ease::Linear);
    // The first step brings c to 0.25, so the tween completes from inside its own update. The
    // count of 1 below shows that the interrupted step does not complete it again.
    tc.OnUpdate([&] {
          if (c >= 0.25f) tc.Complete();
      }).OnComplete([&] {
        ++cCompletions;
        Tweens::To(chained, 1, 0.5f).SetEase(Ease::Linear);
    });
    Advance(0.25f);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(cCompletions, 1);
    EXPECT_EQ(chained, 0) << "a tween made during a step waits for the next one";
    // The second step takes a to 0.5, where it kills itself, and starts the chained tween; the
    // third finishes that one and must leave a alone.
    Advance(0.25f);
    Advance(0.25f);
    EXPECT_EQ(a, 0.5f);
    EXPECT_EQ(aCompletions, 0);
    EXPECT_EQ(chained, 1);
    EXPECT_EQ(Service().ActiveCount(), 0);
}

TEST_F(LifecycleTest, AThrowingCallbackIsReportedAndTheOthersRunOn) {
    LogCapture log;
    float thrower = 0, other = 0;
    // Throws at both steps, and the two log lines show that the callback stays attached after the
    // first throw. The message names the target; the other tween has none, so its message goes
    // without a name.
    Tweens::To(thrower, 1, 0.5f).SetTarget(Make("Spinner")).OnUpdate([] { throw std::runtime_error("boom"); });
    Tween fine = Tweens::To(other, 1, 0.5f).OnComplete([] { throw std::runtime_error("late"); });
    Advance(0.25f);
    Advance(0.25f);
    EXPECT_EQ(log.Count("Exception in tween callback of Spinner: boom"), 2);
    EXPECT_EQ(log.Count("Exception in tween callback: late"), 1);
    EXPECT_EQ(thrower, 1);
    EXPECT_EQ(other, 1);
    EXPECT_FALSE(fine.IsActive());
}

TEST_F(LifecycleTest, RelativeTweensAddTheirEndToTheStartValue) {
    Transform& t = Make("T", {1, 2, 3});
    DOMove(t, {3, 0, 0}, 0.5f).SetRelative();
    Transform& spinner = Make("Spinner");
    // A full turn ends in the orientation it began with, so interpolating between the two
    // rotations would not move at all. The check at 180 degrees half way shows that the angle
    // itself is tweened.
    DORotate(spinner, {0, 360, 0}, 1).SetRelative().SetEase(Ease::Linear);
    Advance(0.5f);
    EXPECT_EQ(t.position(), (Vector3{4, 2, 3}));
    EXPECT_TRUE(Approximately(spinner.rotation(), Quaternion::Euler(0, 180, 0)));
    Advance(0.5f);
    EXPECT_TRUE(Approximately(spinner.rotation(), Quaternion::identity()));
}

}  // namespace
