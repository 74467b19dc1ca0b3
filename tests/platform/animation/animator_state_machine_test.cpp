/*
 * Steps animator controllers frame by frame and checks which state they end up in: trigger use,
 * condition modes, transition priority, time within a state and the answers of the state info. The
 * tests take the fixture's character or build a small controller, spawn it, write parameters and
 * then step the engine, because transitions are taken during a step and not by the write. The
 * first state added is the starting one unless SetDefaultState names another. Where the order of
 * visits matters, it is read from the fixture's log, which behaviours attached to the states fill.
 */
#include <gtest/gtest.h>

#include "animation_fixture.h"

using namespace engine;
using animation_testing::AnimatorTest;
using Mode = AnimatorConditionMode;
using Type = AnimatorControllerParameterType;
using Strings = std::vector<std::string>;

namespace {

TEST_F(AnimatorTest, ATriggerFiresItsTransitionOnceAndIsConsumed) {
    Animator& a = Spawn(MakeCharacter());
    Frames(1);
    a.SetTrigger("Jump");
    Frames(1);
    EXPECT_EQ(StateOf(a), "Jump");
    // The trigger is cleared in the same frame that takes the transition. If it stayed set, the
    // character would jump again as soon as it was back in Idle.
    EXPECT_FALSE(a.GetBool("Jump"));
    Frames(40);  // the jump plays out (0.5 s) and the character stands again, without a second jump
    EXPECT_EQ(StateOf(a), "Idle");
    EXPECT_EQ(log.Transitions(),
              (Strings{"Hero.Idle.Enter", "Hero.Idle.Exit", "Hero.Jump.Enter", "Hero.Jump.Exit", "Hero.Idle.Enter"}));
}

TEST_F(AnimatorTest, ATriggerStaysSetUntilATransitionUsesItOrItIsReset) {
    auto c = std::make_shared<AnimatorController>("Sheep");
    c->AddBool("Move");
    c->AddTrigger("Jump");
    c->AddState("Idle");
    c->AddState("Walk");
    // Jump has no transition leading out, so the sheep stays there once it has jumped and the
    // later state check cannot miss it.
    c->AddState("Jump", {.length = 0.1f});
    c->AddTransition("Idle", "Walk", {{Mode::If, "Move"}});
    c->AddTransition("Walk", "Idle", {{Mode::IfNot, "Move"}});
    c->AddTransition("Idle", "Jump", {{Mode::If, "Jump"}});  // only a standing sheep jumps
    Animator& a = Spawn(c);
    a.SetBool("Move", true);
    Frames(1);
    a.SetTrigger("Jump");
    // No transition out of Walk asks for Jump, so the trigger stays pending through all five
    // frames.
    Frames(5);
    EXPECT_EQ(StateOf(a), "Walk");
    EXPECT_TRUE(a.GetBool("Jump"));
    a.SetBool("Move", false);
    Frames(2);  // back to Idle, then the waiting trigger fires
    EXPECT_EQ(StateOf(a), "Jump");

    Animator& b = Spawn(c, "Other");
    // Set and reset with no frame in between, so no evaluation sees the trigger.
    b.SetTrigger("Jump");
    b.ResetTrigger("Jump");
    Frames(3);
    EXPECT_EQ(StateOf(b), "Idle");
}

TEST_F(AnimatorTest, ConditionsCompareEachTypeAsTheirModeSays) {
    struct Case {
        Type type;
        Mode mode;
        // A double holds 16777217 exactly, where a float would round it to 16777216. An Int
        // compared as float would then equal its threshold and the last row would not fire.
        double value;  // the parameter's value (a bool as 0 / 1)
        // Int parameters are compared with this float as it is, without cutting it to a whole
        // number: 3 Equals 3.5 must not fire, although 3.5 cut down would be 3.
        float threshold;
        bool fires;
    };
    // The rows with 0.5 against 0.5 pin both Greater and Less as strict comparisons.
    const Case cases[] = {
        {Type::Bool, Mode::If, 1, 0, true},
        {Type::Bool, Mode::If, 0, 0, false},
        {Type::Bool, Mode::IfNot, 0, 0, true},
        {Type::Bool, Mode::IfNot, 1, 0, false},
        {Type::Float, Mode::Greater, 0.6f, 0.5f, true},
        {Type::Float, Mode::Greater, 0.5f, 0.5f, false},
        {Type::Float, Mode::Less, 0.4f, 0.5f, true},
        {Type::Float, Mode::Less, 0.5f, 0.5f, false},
        {Type::Int, Mode::Greater, 3, 2.5f, true},
        {Type::Int, Mode::Less, 2, 2.5f, true},
        {Type::Int, Mode::Equals, 3, 3, true},
        {Type::Int, Mode::Equals, 3, 3.5f, false},
        {Type::Int, Mode::NotEqual, -1, 0, true},
        {Type::Int, Mode::NotEqual, 0, 0, false},
        {Type::Int, Mode::Greater, 16777217, 16777216, true},  // past float precision
    };
    int row = 0;
    for (const Case& k : cases) {
        auto c = std::make_shared<AnimatorController>("Conditions");
        c->AddParameter("P", k.type);
        c->AddState("From");
        c->AddState("To");
        // Fatal, because a refused transition could not fire and the rows that expect no change
        // would then pass without testing anything.
        ASSERT_TRUE(c->AddTransition("From", "To", {{k.mode, "P", k.threshold}}));
        // Animators of earlier rows stay in the engine and are stepped again, so each row gets its
        // own controller and object name.
        Animator& a = Spawn(c, "Row" + std::to_string(row));
        if (k.type == Type::Bool) a.SetBool("P", k.value != 0);
        if (k.type == Type::Float) a.SetFloat("P", static_cast<float>(k.value));
        if (k.type == Type::Int) a.SetInteger("P", static_cast<int>(k.value));
        Frames(1);
        EXPECT_EQ(StateOf(a) == "To", k.fires) << "row " << row;
        ++row;
    }
}

TEST_F(AnimatorTest, AllConditionsOfATransitionMustHold) {
    auto c = std::make_shared<AnimatorController>("Both");
    c->AddBool("Armed");
    c->AddTrigger("Fire");
    c->AddState("Ready");
    c->AddState("Shot");
    c->AddTransition("Ready", "Shot", {{Mode::If, "Armed"}, {Mode::If, "Fire"}});
    Animator& a = Spawn(c);
    a.SetTrigger("Fire");
    Frames(2);
    EXPECT_EQ(StateOf(a), "Ready");
    EXPECT_TRUE(a.GetBool("Fire"));  // a transition that did not fire consumes nothing
    // The trigger set before the two frames is still pending, so arming alone completes the pair
    // and one more frame is enough.
    a.SetBool("Armed", true);
    Frames(1);
    EXPECT_EQ(StateOf(a), "Shot");
    EXPECT_FALSE(a.GetBool("Fire"));
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndDoNotReenterTheirStateUnlessAllowed) {
    auto c = std::make_shared<AnimatorController>("Priority");
    c->AddBool("Go");
    c->AddBool("Down");
    c->AddTrigger("Hit");
    c->AddTrigger("Twirl");
    // Each state logs its entering and leaving under its own name, so the test can check the whole
    // path and not just the last state.
    for (const char* state : {"Idle", "Walk", "Hurt", "Spin", "Fallen"}) {
        c->AddState(state);
        c->AddBehaviour<animation_testing::RecordingBehaviour>(state, &log, std::string(state));
    }
    c->AddTransition("Idle", "Walk", {{Mode::If, "Go"}});
    // The order of these three calls is the priority. Hurt is added before Spin, so Hit wins
    // although Twirl is set first.
    c->AddAnyStateTransition("Hurt", {{Mode::If, "Hit"}});
    c->AddAnyStateTransition("Spin", {{Mode::If, "Twirl"}});
    c->AddAnyStateTransition("Fallen", {{Mode::If, "Down"}});
    Animator& a = Spawn(c);
    a.SetBool("Go", true);
    a.SetTrigger("Twirl");
    a.SetTrigger("Hit");
    Frames(2);  // one transition a frame: the first added wins, the other trigger waits
    a.SetBool("Down", true);
    // The path is Idle to Hurt, Hurt to Spin, then Spin to Fallen in the first of these frames.
    // Down stays true for the other nine, yet Fallen is not entered again. Walk does not appear,
    // since an any-state transition came first while Idle was current.
    Frames(10);
    EXPECT_EQ(StateOf(a), "Fallen");
    EXPECT_EQ(log.Transitions(), (Strings{"Hero.Idle.Enter", "Hero.Idle.Exit", "Hero.Hurt.Enter", "Hero.Hurt.Exit",
                                          "Hero.Spin.Enter", "Hero.Spin.Exit", "Hero.Fallen.Enter"}));

    auto again = std::make_shared<AnimatorController>("Again");
    again->AddBool("Hit");
    again->AddState("Hurt", {.length = 10});
    again->AddAnyStateTransition("Hurt", {{Mode::If, "Hit"}}, {.canTransitionToSelf = true});
    Animator& b = Spawn(again);
    // Hit is a Bool in this controller, so taking the transition does not use it up and the
    // condition holds in every frame. Without re-entry, time would have built up by the third
    // frame.
    b.SetBool("Hit", true);
    Frames(3);
    EXPECT_FLOAT_EQ(b.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);  // re-entered each frame
}

TEST_F(AnimatorTest, NormalizedTimeFollowsScaledTimeAndBothSpeeds) {
    auto c = std::make_shared<AnimatorController>("Timing");
    c->AddState("Walk", {.speed = 2, .length = 2, .loop = true});
    Animator& a = Spawn(c);
    Frames(1);  // entered at time 0
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    Engine().Step(0.5f);  // 0.5 s at state speed 2: one of two seconds
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
    // Animator speed, state speed and time scale multiply. The step below plays 1 x 2 x 0.5 x 2 =
    // 2 seconds, one full length of the state, which takes the normalized time from 0.5 to 1.5.
    a.SetSpeed(0.5f);
    Time::SetTimeScale(2);
    Engine().Step(1.0f);                                                        // 2 scaled seconds x 0.5 x 2
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-5f);  // loops keep counting
    // Speed 0 freezes the time where it is; the state and its info stay available.
    a.SetSpeed(0);
    Engine().Step(1.0f);
    const AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(0);
    EXPECT_NEAR(info.normalizedTime, 1.5f, 1e-5f);
    EXPECT_FLOAT_EQ(info.length, 2.0f);
    EXPECT_TRUE(info.loop);
}

TEST_F(AnimatorTest, AnExitTimeTransitionWaitsForTheStateToPlayThatFar) {
    auto c = std::make_shared<AnimatorController>("Exit");
    c->AddState("Swing", {.length = 1});
    c->AddState("Rest");
    // There are no conditions, so the exit time alone decides when this fires.
    c->AddTransition("Swing", "Rest", {}, {.hasExitTime = true, .exitTime = 0.75f});
    Animator& a = Spawn(c);
    // A step of zero length enters Swing at time 0, so the steps after it count from there.
    Engine().Step(0.0f);
    // Seven steps reach 0.7 of the one-second state, short of 0.75; the eighth reaches 0.8 and
    // lets the transition through.
    Engine().Run(7, 0.1f);
    EXPECT_EQ(StateOf(a), "Swing");
    Engine().Step(0.1f);
    EXPECT_EQ(StateOf(a), "Rest");
}

TEST_F(AnimatorTest, ParametersSetInAComponentsUpdateAreSeenInTheSameFrame) {
    // The write happens inside the frame, so transitions have to be evaluated after the
    // components' Update calls. In the opposite order the character would still be in Idle after
    // one frame.
    struct Runner : Component {
        Animator* animator = nullptr;
        void Update() override { animator->SetBool("Running", true); }
    };
    Animator& a = Spawn(MakeCharacter());
    a.gameObject().AddComponent<Runner>().animator = &a;
    Frames(1);
    EXPECT_EQ(StateOf(a), "Run");
}

TEST_F(AnimatorTest, StateInfoAnswersToTheStateNameItsFullPathAndTag) {
    auto c = std::make_shared<AnimatorController>("Named");
    c->AddState("Idle");
    c->AddState("Mining", {.tag = "Work"});
    // Mining is added second, so without this call the animator would start in Idle.
    ASSERT_TRUE(c->SetDefaultState("Mining"));
    Animator& a = Spawn(c);
    const AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Mining"));
    // The full path is the layer name, a dot and the state name. IsName takes either form, while
    // shortNameHash covers the bare name.
    EXPECT_TRUE(info.IsName("Base Layer.Mining"));
    EXPECT_FALSE(info.IsName("Idle"));
    EXPECT_TRUE(info.IsTag("Work"));
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Mining"));

    LogCapture capture;
    // A layer that does not exist yields an info that does not match the name, together with a
    // warning, so the caller can go on.
    EXPECT_FALSE(a.GetCurrentAnimatorStateInfo(1).IsName("Mining"));
    EXPECT_TRUE(capture.Contains("layer 1 does not exist"));
}

}  // namespace
