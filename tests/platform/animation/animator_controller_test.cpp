/*
 * Checks how an AnimatorController guards its definition: it refuses a bad part with a single
 * error and stays as it was, replaces unusable state lengths with 1 s, and takes no more changes
 * once an animator plays it. The tests start from Base or a small controller of their own, hand it
 * to Spawn where it has to play, and read the messages through a LogCapture, which must exist
 * before the call that logs.
 */
#include <gtest/gtest.h>

#include <functional>

#include "animation_fixture.h"

using namespace engine;
using animation_testing::AnimatorTest;
using Mode = AnimatorConditionMode;

namespace {

// Idle and Walk, the bool "Move", the float "Speed" and the trigger "Jump".
std::shared_ptr<AnimatorController> Base() {
    // The refusal test checks these counts, three parameters, two states and no transition, so an
    // addition here has to be made there too. Idle is added first and is the state an animator
    // starts in.
    auto c = std::make_shared<AnimatorController>("Sheep");
    c->AddBool("Move");
    c->AddFloat("Speed");
    c->AddTrigger("Jump");
    c->AddState("Idle");
    c->AddState("Walk");
    return c;
}

TEST_F(AnimatorTest, ABadDefinitionIsRefusedWithOneMessageNamingWhatIsWrong) {
    struct Case {
        const char* message;
        std::function<bool(AnimatorController&)> add;
    };
    const Case cases[] = {
        {"parameter \"Move\" is declared twice", [](AnimatorController& c) { return c.AddInt("Move"); }},
        {"a parameter needs a name", [](AnimatorController& c) { return c.AddBool(""); }},
        {"state \"Idle\" is declared twice", [](AnimatorController& c) { return c.AddState("Idle"); }},
        {"default state \"Run\" does not exist", [](AnimatorController& c) { return c.SetDefaultState("Run"); }},
        {"transition from unknown state \"Run\"",
         [](AnimatorController& c) { return c.AddTransition("Run", "Idle", {}); }},
        {"transition to unknown state \"Run\"",
         [](AnimatorController& c) { return c.AddAnyStateTransition("Run", {}); }},
        {"tests unknown parameter \"Fly\"",
         [](AnimatorController& c) {
             return c.AddTransition("Idle", "Walk", {{Mode::If, "Fly"}});
         }},
        {"tests Float parameter \"Speed\" with If",
         [](AnimatorController& c) {
             return c.AddTransition("Idle", "Walk", {{Mode::If, "Speed"}});
         }},
        {"tests Float parameter \"Speed\" with Equals",
         [](AnimatorController& c) {
             return c.AddTransition("Idle", "Walk", {{Mode::Equals, "Speed", 1}});
         }},
        {"tests Trigger parameter \"Jump\" with IfNot",
         [](AnimatorController& c) {
             // The fixture's MakeCharacter tests a trigger with If and is accepted; it is the
             // negated test that a trigger refuses.
             return c.AddTransition("Idle", "Walk", {{Mode::IfNot, "Jump"}});
         }},
        {"tests Bool parameter \"Move\" with Greater",
         [](AnimatorController& c) {
             return c.AddTransition("Idle", "Walk", {{Mode::Greater, "Move"}});
         }},
        {"behaviour for unknown state \"Run\"",
         [](AnimatorController& c) { return c.AddBehaviour<StateMachineBehaviour>("Run"); }},
    };
    for (const Case& k : cases) {
        // Each case gets a fresh controller, made before the capture starts, so the one line
        // counted below comes from the refused call.
        auto c = Base();
        LogCapture capture;
        EXPECT_FALSE(k.add(*c)) << k.message;
        ASSERT_EQ(capture.Lines().size(), 1u) << k.message;
        EXPECT_EQ(capture.Lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(capture.Contains("AnimatorController \"Sheep\": ")) << k.message;
        EXPECT_TRUE(capture.Contains(k.message)) << capture.Lines()[0].message;
        EXPECT_EQ(c->parameters().size(), 3u);
        EXPECT_EQ(c->states().size(), 2u);
        EXPECT_TRUE(c->transitions().empty());
    }
}

TEST_F(AnimatorTest, AStateWithoutAPositiveLengthPlaysForOneSecond) {
    auto c = std::make_shared<AnimatorController>("Lengths");
    LogCapture capture;
    // Unlike the bad definitions above, these are accepted: the call returns true, logs a message
    // and takes 1 s as the length.
    EXPECT_TRUE(c->AddState("Zero", {.length = 0}));
    EXPECT_TRUE(c->AddState("Negative", {.length = -2}));
    EXPECT_EQ(capture.Count("using 1 s"), 2);
    EXPECT_FLOAT_EQ(c->states()[0].length, 1.0f);
    Animator& a = Spawn(c);
    // The first frame enters "Zero", the first state added, at time 0; the step then gives 0.25 s
    // / 1 s = 0.25.
    Frames(1);
    Engine().Step(0.25f);
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-5f);  // finite, not a division by 0
}

TEST_F(AnimatorTest, AControllerInUseIsReadOnly) {
    auto c = Base();
    Animator& a = Spawn(c);
    LogCapture capture;
    EXPECT_FALSE(c->AddBool("Late"));
    EXPECT_FALSE(c->AddState("Run"));
    EXPECT_FALSE(c->AddTransition("Idle", "Walk", {{Mode::If, "Move"}}));
    EXPECT_FALSE(c->AddBehaviour<StateMachineBehaviour>("Idle"));
    EXPECT_EQ(capture.Count("that animators already play"), 4);
    EXPECT_EQ(a.parameterCount(), 3);
    // This would meet the condition of the refused transition, so an animator that stays in Idle
    // shows that the transition was not added.
    a.SetBool("Move", true);
    Frames(1);
    EXPECT_EQ(StateOf(a), "Idle");
}

TEST_F(AnimatorTest, AFactoryThatMakesNothingIsReportedAndSkipped) {
    auto c = Base();
    // The factory is not run here but when an animator gets its behaviours, so the capture opened
    // after this line still receives the message.
    c->AddBehaviour("Idle", [] { return std::unique_ptr<StateMachineBehaviour>(); });
    LogCapture capture;
    Animator& a = Spawn(c);
    Frames(2);
    EXPECT_TRUE(capture.Contains("a behaviour factory of state \"Idle\" made nothing"));
    // Asks for the base type, which any behaviour would match, so null means that no empty entry
    // was kept.
    EXPECT_EQ(a.GetBehaviour<StateMachineBehaviour>(), nullptr);
}

}  // namespace
