/*
 * Checks how an Animator keeps its parameters: the ids made from names, defaults, typed reads and
 * writes, warnings for bad access, and the reset when it is switched off. The tests spawn
 * animators, write parameters by name or by id and read them back, running frames where the
 * resulting state matters too. Values belong to one animator, while the controller supplies names,
 * types and defaults and can be shared. A LogCapture has to be created before the calls whose
 * warnings are to be counted.
 */
#include <gtest/gtest.h>

#include "animation_fixture.h"

using namespace engine;
using animation_testing::AnimatorTest;
using Type = AnimatorControllerParameterType;

namespace {

TEST(AnimatorHash, IdsAreTheFnv1aHashOfTheNameOnEveryRun) {
    // Ids are computed once and kept in statics and data, so the function must never change.
    struct Case {
        const char* name;
        std::uint32_t hash;
    };
    // Ids are signed, so a hash with its top bit set, such as 0xe40c292c for "a", comes out
    // negative. The cast keeps the same 32 bits for the comparison.
    for (const Case& c : {Case{"", 0x811c9dc5u}, Case{"a", 0xe40c292cu}, Case{"foobar", 0xbf9cf968u}})
        EXPECT_EQ(Animator::StringToHash(c.name), static_cast<std::int32_t>(c.hash)) << c.name;
    // This compiles only while StringToHash can run at compile time, and it also holds that ids
    // depend on letter case.
    static_assert(Animator::StringToHash("Running") != Animator::StringToHash("running"));
}

TEST_F(AnimatorTest, ParametersAreListedInDeclarationOrderWithTheirTypes) {
    Animator& a = Spawn(MakeCharacter());
    // A fatal assertion, because the loop below indexes parameters() by the length of the expected
    // list and would run past the end of a shorter one.
    ASSERT_EQ(a.parameterCount(), 4);
    const std::vector<std::pair<std::string, Type>> expected = {
        {"Running", Type::Bool}, {"Jump", Type::Trigger}, {"Speed", Type::Float}, {"Lives", Type::Int}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const AnimatorControllerParameter& p = a.parameters()[i];
        EXPECT_EQ(p.name, expected[i].first);
        EXPECT_EQ(p.type, expected[i].second) << p.name;
        EXPECT_EQ(p.nameHash, Animator::StringToHash(p.name));
    }
}

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndAreTheSameByNameAndById) {
    Animator& a = Spawn(MakeCharacter());
    const int running = Animator::StringToHash("Running"), jump = Animator::StringToHash("Jump");
    const int speed = Animator::StringToHash("Speed"), lives = Animator::StringToHash("Lives");
    EXPECT_FALSE(a.GetBool(running));
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1.5f);
    EXPECT_EQ(a.GetInteger(lives), 3);

    // From here on a value written by name is read by id and the other way round, so both forms
    // have to reach the same storage.
    a.SetBool("Running", true);
    EXPECT_TRUE(a.GetBool(running));
    a.SetBool(running, false);
    EXPECT_FALSE(a.GetBool("Running"));
    a.SetFloat(speed, -2.25f);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), -2.25f);
    a.SetInteger("Lives", 7);
    EXPECT_EQ(a.GetInteger(lives), 7);
    a.SetTrigger(jump);
    // A pending trigger reads as true through GetBool; there is no separate getter used for it.
    EXPECT_TRUE(a.GetBool("Jump"));
    a.ResetTrigger("Jump");
    EXPECT_FALSE(a.GetBool(jump));
}

TEST_F(AnimatorTest, AnimatorsOfOneControllerKeepTheirOwnValues) {
    auto controller = MakeCharacter();
    Animator& a = Spawn(controller, "A");
    Animator& b = Spawn(controller, "B");
    // The two animators change different parameters and the other one is checked for its default,
    // so a value stored in the shared controller would show in either direction.
    a.SetBool("Running", true);
    b.SetInteger("Lives", 0);
    EXPECT_FALSE(b.GetBool("Running"));
    EXPECT_EQ(a.GetInteger("Lives"), 3);
}

TEST_F(AnimatorTest, BoolAccessClearsTriggersSilentlyAsAnExclusiveSwitchDoes) {
    // Switching a character into one state sets every parameter false as a bool, triggers too.
    Animator& a = Spawn(MakeCharacter());
    a.SetTrigger("Jump");
    LogCapture capture;
    // Speed and Lives are filtered out, so the zero warnings expected below speak for Bool and
    // Trigger parameters.
    for (const auto& p : a.parameters())
        if (p.type == Type::Bool || p.type == Type::Trigger) a.SetBool(p.nameHash, false);
    a.SetBool("Running", true);
    EXPECT_FALSE(a.GetBool("Jump"));
    EXPECT_TRUE(a.GetBool("Running"));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
}

TEST_F(AnimatorTest, UnknownAndMistypedParametersWarnOncePerControllerAndAreIgnored) {
    auto controller = MakeCharacter();
    Animator& a = Spawn(controller, "A");
    Animator& b = Spawn(controller, "B");
    LogCapture capture;
    // Three accesses to one unknown parameter follow, by name, by id and as a read, from two
    // animators. The controller they share lets through one warning in total.
    a.SetBool("Flying", true);
    b.SetBool(Animator::StringToHash("Flying"), true);
    EXPECT_FALSE(a.GetBool("Flying"));
    EXPECT_EQ(capture.Count("\"Flying\" does not exist in controller \"Character\""), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);

    // Mismatches are counted per requested type: Running used as a Float warns once, as a Trigger
    // once, and the repeats stay silent. With the earlier warning for Flying that makes 3.
    a.SetFloat("Running", 1.0f);
    b.SetTrigger("Running");
    b.SetTrigger("Running");
    EXPECT_EQ(a.GetFloat("Running"), 0.0f);
    EXPECT_FALSE(b.GetBool("Running"));
    EXPECT_TRUE(capture.Contains("\"Running\" is a Bool, not a Float"));
    EXPECT_TRUE(capture.Contains("\"Running\" is a Bool, not a Trigger"));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 3);
    // The warning carries the name of the object whose call raised it, here b's first SetTrigger,
    // although the once-only rule is kept per controller.
    EXPECT_EQ(capture.Lines().back().context, "B");
}

TEST_F(AnimatorTest, AnAnimatorWithoutControllerReadsDefaultsAndWarnsOnce) {
    Animator& a = Engine().CreateObject("Bare").AddComponent<Animator>();
    LogCapture capture;
    a.SetBool("Running", true);
    a.SetInteger("Lives", 2);
    EXPECT_FALSE(a.GetBool("Running"));
    // With no controller there is no declared default to fall back on, so this reads 0 and not the
    // character's 3.
    EXPECT_EQ(a.GetInteger("Lives"), 0);
    EXPECT_EQ(a.parameterCount(), 0);
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).shortNameHash, 0);
    Frames(2);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

TEST_F(AnimatorTest, DisablingResetsParametersAndStateToTheirDefaults) {
    Animator& a = Spawn(MakeCharacter());
    a.SetBool("Running", true);
    a.SetTrigger("Jump");
    a.SetInteger("Lives", 1);
    Frames(1);
    // The state has left Idle by now, so the reset has a state to undo as well as values.
    EXPECT_EQ(StateOf(a), "Jump");
    a.gameObject().SetActive(false);
    // The reset shows at once, while the object is still off and before another frame has run.
    EXPECT_EQ(StateOf(a), "Idle");
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_FALSE(a.GetBool("Running"));
    EXPECT_FALSE(a.GetBool("Jump"));
    EXPECT_EQ(a.GetInteger("Lives"), 3);
    a.gameObject().SetActive(true);
    // A surviving Running or Jump would move the character out of Idle during these frames.
    Frames(3);
    EXPECT_EQ(StateOf(a), "Idle");
}

TEST_F(AnimatorTest, WritesWhileSwitchedOffDoNotReachTheNextLife) {
    struct Case {
        const char* name;
        void (*set)(Animator&, bool on);
    };
    const Case cases[] = {
        {"object switched off", [](Animator& a, bool on) { a.gameObject().SetActive(on); }},
        {"animator disabled", [](Animator& a, bool on) { a.SetEnabled(on); }},
    };
    // Switching off the whole object and disabling just the component must both discard the writes
    // made in between.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartEngine();
        log.Clear();
        Animator& a = Spawn(MakeCharacter());
        Frames(1);
        c.set(a, false);
        a.SetTrigger("Jump");  // as a pool might, on an item waiting for re-use
        a.SetBool("Running", true);
        a.SetFloat("Speed", 9);
        c.set(a, true);
        // The defaults are checked before a frame runs. The state is checked after one, since a
        // leftover Jump trigger would show only once transitions are evaluated.
        EXPECT_FALSE(a.GetBool("Running"));
        EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1.5f);
        Frames(1);
        EXPECT_EQ(StateOf(a), "Idle");
    }
}

}  // namespace
