/*
 * Pins down when animators run their state hooks and what a hook may do to the animator that runs
 * it. A frame enters the default state if none plays yet, then tries the transitions, and a state
 * gets its first update in the frame after its enter. The tests read the sequence from the
 * fixture's shared log or count updates with FrameCounter. Behaviours are added before Spawn,
 * because a controller in use takes no more.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "animation_fixture.h"

using namespace engine;
using animation_testing::AnimatorTest;
using animation_testing::RecordingBehaviour;
using Mode = AnimatorConditionMode;
using Strings = std::vector<std::string>;

namespace {

// Runs the given function in its enter hook.
class EnterAction : public StateMachineBehaviour {
public:
    explicit EnterAction(std::function<void(Animator&)> action) : _action(std::move(action)) {}
    void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override { _action(a); }

private:
    std::function<void(Animator&)> _action;
};

// Counts the frames it has run in, for this animator only.
class FrameCounter : public StateMachineBehaviour {
public:
    // Still 0 after the frame that enters the state, so n frames spent in one state give n - 1.
    int frames = 0;
    void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override { ++frames; }
};

TEST_F(AnimatorTest, HooksEnterUpdateAndLeaveWithTheState) {
    Animator& a = Spawn(MakeCharacter());
    EXPECT_TRUE(log.lines.empty());  // nothing runs before the animator's first frame
    // Frame 1 enters Idle and frame 2 updates it. With Running set, frame 3 leaves Idle without
    // another update and enters Run, and frame 4 updates Run.
    Frames(2);
    a.SetBool("Running", true);
    Frames(2);
    EXPECT_EQ(log.lines,
              (Strings{"Hero.Idle.Enter", "Hero.Idle.Update", "Hero.Idle.Exit", "Hero.Run.Enter", "Hero.Run.Update"}));
    // The instances come in the order they were added, for Idle, Run and Jump, so index 1 belongs
    // to Run.
    auto* run = a.GetBehaviours<RecordingBehaviour>().at(1);
    EXPECT_EQ(run->lastAnimator, &a);
    EXPECT_TRUE(run->lastInfo.IsName("Run"));
    EXPECT_NEAR(run->lastInfo.normalizedTime, (1.0f / 60.0f) / 0.8f, 1e-5f);
}

TEST_F(AnimatorTest, EachAnimatorHasItsOwnBehaviourInstances) {
    auto c = MakeCharacter();
    c->AddBehaviour<FrameCounter>("Idle");
    Animator& a = Spawn(c, "A");
    Frames(3);
    Animator& b = Spawn(c, "B");
    Frames(3);
    FrameCounter* ca = a.GetBehaviour<FrameCounter>();
    FrameCounter* cb = b.GetBehaviour<FrameCounter>();
    ASSERT_NE(ca, nullptr);
    ASSERT_NE(ca, cb);
    // A has run for 6 frames and B for 3; less the entering frame, that makes 5 and 2.
    EXPECT_EQ(ca->frames, 5);
    EXPECT_EQ(cb->frames, 2);
    EXPECT_EQ(a.GetBehaviour<EnterAction>(), nullptr);
    EXPECT_EQ(b.GetBehaviours<RecordingBehaviour>().front()->lastAnimator, &b);
}

TEST_F(AnimatorTest, DisablingLeavesThePlayingStateAndEnablingEntersTheDefaultAgain) {
    Animator& a = Spawn(MakeCharacter());
    a.SetBool("Running", true);
    Frames(1);
    log.Clear();
    // The exit hook runs inside this call, while enabling leaves the enter hook to the next frame.
    a.SetEnabled(false);
    EXPECT_EQ(log.lines, Strings{"Hero.Run.Exit"});
    Frames(3);
    a.SetEnabled(true);
    EXPECT_EQ(log.lines.size(), 1u);
    // Idle is entered and not left again, so Running is no longer true: a bool still set would
    // lead on to Run within this same frame.
    Frames(1);
    EXPECT_EQ(log.lines, (Strings{"Hero.Run.Exit", "Hero.Idle.Enter"}));
    log.Clear();
    Engine().Destroy(a.gameObject());
    Frames(1);
    EXPECT_EQ(log.Transitions(), Strings{"Hero.Idle.Exit"});
}

TEST_F(AnimatorTest, AHookThatSwitchesItsObjectOffEndsTheFrameCleanly) {
    auto c = MakeCharacter();
    // Behaviours of a state run in the order they were added. The fixture's recorder logs
    // Jump.Enter, this one switches the object off, which logs Jump.Exit at once, and the one
    // added below gets neither an enter nor an exit.
    c->AddBehaviour<EnterAction>("Jump", [](Animator& a) { a.gameObject().SetActive(false); });
    c->AddBehaviour<RecordingBehaviour>("Jump", &log, std::string("JumpLate"));  // never reached
    Animator& a = Spawn(c);
    a.SetTrigger("Jump");
    Frames(2);
    EXPECT_EQ(log.lines, (Strings{"Hero.Idle.Enter", "Hero.Idle.Exit", "Hero.Jump.Enter", "Hero.Jump.Exit"}));
    EXPECT_EQ(StateOf(a), "Idle");
    log.Clear();
    a.gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(log.lines, Strings{"Hero.Idle.Enter"});
}

TEST_F(AnimatorTest, AnimatorsSwitchedDuringTheFrameAreEvaluatedOnceAFrameFromTheNextOn) {
    auto counted = std::make_shared<AnimatorController>("Counted");
    counted->AddState("Idle");
    counted->AddBehaviour<FrameCounter>("Idle");
    struct Targets {
        Animator *offBefore = nullptr, *offAfter = nullptr, *on = nullptr;
    } t;
    auto switcher = std::make_shared<AnimatorController>("Switcher");
    switcher->AddState("Idle");
    switcher->AddBehaviour<EnterAction>("Idle", [&t](Animator&) {
        t.offBefore->SetEnabled(false);  // already evaluated in this frame
        t.offAfter->SetEnabled(false);   // not yet evaluated in this frame
        t.on->SetEnabled(true);
    });
    // Animators are evaluated in the order they were spawned: A before the switcher B, and C, D
    // and E after it.
    Animator& a = Spawn(counted, "A");
    Spawn(switcher, "B");
    Animator& c = Spawn(counted, "C");
    Animator& d = Spawn(counted, "D");
    Animator& e = Spawn(counted, "E");
    e.SetEnabled(false);
    // Has to be filled before the first frame, when the switcher's hook reads it through its
    // reference.
    t = {&a, &c, &e};
    auto frames = [](Animator& x) { return x.GetBehaviour<FrameCounter>()->frames; };

    // D enters in frame 1 and counts 3 updates. E, enabled during frame 1, waits until frame 2 to
    // enter and counts 2. A was switched off right after its enter, and C before it had one, so
    // both stay at 0.
    Frames(4);
    EXPECT_EQ(frames(a), 0);
    EXPECT_EQ(frames(c), 0);
    EXPECT_EQ(frames(d), 3);
    EXPECT_EQ(frames(e), 2);  // entered in the second frame
    a.SetEnabled(true);
    c.SetEnabled(true);
    d.SetEnabled(false);
    Frames(2);
    EXPECT_EQ(frames(a), 1);
    EXPECT_EQ(frames(c), 1);
    EXPECT_EQ(frames(d), 3);
    EXPECT_EQ(frames(e), 4);
}

TEST_F(AnimatorTest, AHookMaySetParametersThatTheNextFrameActsOn) {
    auto c = MakeCharacter();
    c->AddBehaviour<EnterAction>("Idle", [](Animator& a) { a.SetBool("Running", true); });
    Animator& a = Spawn(c);
    Frames(1);
    EXPECT_EQ(StateOf(a), "Run");  // transitions run after the enter hooks of the frame
    EXPECT_EQ(log.Transitions(), (Strings{"Hero.Idle.Enter", "Hero.Idle.Exit", "Hero.Run.Enter"}));
}

TEST_F(AnimatorTest, AThrowingHookIsReportedAndEverythingElseRunsOn) {
    auto c = MakeCharacter();
    // Added ahead of the FrameCounter, whose count of 1 shows that later behaviours and the next
    // frame's updates still run after the throw.
    c->AddBehaviour<EnterAction>("Idle", [](Animator&) { throw std::runtime_error("no scythe"); });
    c->AddBehaviour<FrameCounter>("Idle");
    LogCapture capture;
    Animator& a = Spawn(c, "A");
    Animator& b = Spawn(c, "B");
    Frames(2);
    EXPECT_EQ(capture.Count("Exception in OnStateEnter of A: no scythe"), 1);
    EXPECT_EQ(capture.Count("Exception in OnStateEnter of B: no scythe"), 1);
    EXPECT_EQ(a.GetBehaviour<FrameCounter>()->frames, 1);
    EXPECT_EQ(b.GetBehaviour<FrameCounter>()->frames, 1);
}

TEST_F(AnimatorTest, TheControllerCannotBeSwappedFromAHook) {
    auto other = std::make_shared<AnimatorController>("Other");
    other->AddState("Elsewhere");
    auto c = MakeCharacter();
    c->AddBehaviour<EnterAction>("Idle", [other](Animator& a) { a.SetController(other); });
    Animator& a = Spawn(c);
    LogCapture capture;
    // Two frames, so that a swap merely put off to the next frame would show as well.
    Frames(2);
    EXPECT_TRUE(capture.Contains("cannot be changed from a state hook"));
    EXPECT_EQ(a.runtimeAnimatorController(), c);
    EXPECT_EQ(StateOf(a), "Idle");
}

TEST_F(AnimatorTest, SwappingTheControllerLeavesTheOldStateAndStartsTheNewDefault) {
    Animator& a = Spawn(MakeCharacter());
    a.SetBool("Running", true);
    Frames(1);
    auto worker = std::make_shared<AnimatorController>("Worker");
    worker->AddTrigger("Cheer");
    worker->AddState("Wait");
    worker->AddBehaviour<RecordingBehaviour>("Wait", &log, std::string("Wait"));
    // The old state is left inside this call and the character's four parameters give way to the
    // worker's one; the new default state is entered in the next frame.
    a.SetController(worker);
    EXPECT_EQ(log.Transitions().back(), "Hero.Run.Exit");
    EXPECT_EQ(a.parameterCount(), 1);
    Frames(1);
    EXPECT_EQ(log.Transitions().back(), "Hero.Wait.Enter");
    EXPECT_EQ(StateOf(a), "Wait");
}

TEST_F(AnimatorTest, ACopyPlaysFromTheDefaultStateWithBehavioursOfItsOwn) {
    auto c = MakeCharacter();
    c->AddBehaviour<FrameCounter>("Run");
    Animator& original = Spawn(c, "Worker");
    original.SetBool("Running", true);
    original.SetSpeed(2);
    // Run is entered in frame 1 and updated in frames 2 and 3, so the original's counter stands at
    // 2 here and reaches 3 with the frame after the copy.
    Frames(3);
    // The copy shares the controller and takes over the speed, but not the parameter values or the
    // playing state. It therefore enters Idle, and its counter, which sits on Run, stays at 0.
    GameObject& copy = Engine().Instantiate(original.gameObject());
    Animator& clone = *copy.GetComponent<Animator>();
    EXPECT_EQ(clone.runtimeAnimatorController(), c);
    EXPECT_FALSE(clone.GetBool("Running"));
    EXPECT_FLOAT_EQ(clone.speed(), 2.0f);
    EXPECT_EQ(StateOf(clone), "Idle");
    Frames(1);
    EXPECT_NE(clone.GetBehaviour<FrameCounter>(), original.GetBehaviour<FrameCounter>());
    EXPECT_EQ(clone.GetBehaviour<FrameCounter>()->frames, 0);
    EXPECT_EQ(original.GetBehaviour<FrameCounter>()->frames, 3);
}

}  // namespace
