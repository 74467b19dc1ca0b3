// Helpers that act on the running engine: scene objects and their components, animation
// parameters, the key-value store and the ready-made tweens.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "expect_near.h"
#include "foundation/helpers/helper_functions.h"
#include "platform/animation/animator_controller.h"

using namespace engine;
using testing_support::ExpectNear;
using Utility::AnimatorExtansion;
using Utility::HelperFunctions;

namespace {

// Counts its switches, as a pooled item returns itself when switched off.
struct Switches : Component {
    int enables = 0, disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

// An engine object that belongs to no scene object.
struct Loose : Object {
    // Kept as a member because Name() returns a reference, which needs a string that outlives the
    // call.
    std::string name = "Loose";
    const std::string& Name() const override { return name; }
};

// Vectors of these tests agree to within this.
constexpr float kSceneTolerance = 1e-3f;

class SceneHelpersTest : public testing_support::EngineTest {
protected:
    // Steps of an eighth of a second keep the tweens' clocks exact.
    static constexpr float kStep = 0.125f;
    // Adding 0.5 before the cast rounds to the nearest whole number of steps, so 0.375 s gives 3
    // steps and 0 s gives none. A time that is not a multiple of kStep is rounded, too.
    void Seconds(float seconds) { Engine().Run(static_cast<int>(seconds / kStep + 0.5f), kStep); }
};

// --- Scene objects and components ----------------------------------------------------------------

TEST_F(SceneHelpersTest, TheSceneObjectOfAComponentOrTransformIsItsCarrier) {
    GameObject& go = Engine().CreateObject("Carrier");
    Switches& component = go.AddComponent<Switches>();
    Loose loose;
    // A scene object stands for itself, and a component or transform for the object carrying it.
    // Anything else, null included, gives null.
    const struct {
        const char* what;
        Object* object;
        GameObject* expected;
    } cases[] = {
        {"scene object", &go, &go},        {"component", &component, &go}, {"transform", &go.transform(), &go},
        {"loose object", &loose, nullptr}, {"nothing", nullptr, nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(HelperFunctions::SceneObject(c.object), c.expected) << c.what;
}

TEST_F(SceneHelpersTest, EnableAndDisableActOnlyWhenTheHierarchyStateDiffers) {
    GameObject& parent = Engine().CreateObject("Parent");
    GameObject& child = Engine().CreateObject("Child", &parent.transform());
    Switches& item = child.AddComponent<Switches>();
    // Adding the component to an active object already counts as its first enable, so later counts
    // start from 1.
    ASSERT_EQ(item.enables, 1);

    HelperFunctions::DisableGO(&item);
    HelperFunctions::DisableGO(&item);
    EXPECT_FALSE(child.activeSelf());
    EXPECT_EQ(item.disables, 1) << "an object already off is not disabled again";

    HelperFunctions::EnableGO(&child.transform());
    EXPECT_TRUE(child.activeInHierarchy());
    EXPECT_EQ(item.enables, 2);

    // Switching the parent off also disables the child's component, which brings disables to 2
    // while the child's own flag stays on.
    parent.SetActive(false);
    ASSERT_EQ(item.disables, 2);
    // DisableGO looks at the state in the hierarchy, finds the object already inactive and returns
    // without clearing the child's own flag. Such a child comes back when its parent is switched
    // on.
    HelperFunctions::DisableGO(&child);
    EXPECT_TRUE(child.activeSelf()) << "under an inactive parent the object is not active in the hierarchy";

    HelperFunctions::ToggleGO(&child, false);
    EXPECT_FALSE(child.activeSelf()) << "ToggleGO sets the flag whatever the hierarchy says";
    HelperFunctions::EnableGO(&child);
    EXPECT_TRUE(child.activeSelf()) << "EnableGO switches the own flag on under an inactive parent";
    EXPECT_FALSE(child.activeInHierarchy());
    // The parent is still off, so setting the own flag did not run OnEnable.
    EXPECT_EQ(item.enables, 2);

    Loose loose;
    // Objects without a scene object are passed over in silence by these three; the calls pass if
    // nothing throws.
    HelperFunctions::EnableGO(&loose);
    HelperFunctions::DisableGO(nullptr);
    HelperFunctions::ToggleGO(&loose, true);
}

TEST_F(SceneHelpersTest, ComponentListsRefuseObjectsWithoutASceneObject) {
    Loose loose;
    // The list functions treat an object without a scene object as a caller's mistake and throw,
    // whereas the single lookup below answers null. A real object without such components gives an
    // empty list.
    EXPECT_THROW(HelperFunctions::GetComponents<Switches>(&loose), std::invalid_argument);
    EXPECT_THROW(HelperFunctions::GetComponentsInChildren<Switches>(&loose), std::invalid_argument);
    EXPECT_THROW(HelperFunctions::GetComponents<Switches>(nullptr), std::invalid_argument);
    EXPECT_EQ(HelperFunctions::GetComponentInSelfOrParent<Switches>(&loose), nullptr);
    EXPECT_TRUE(HelperFunctions::GetUniqueComponentsInChildren<Switches>(&Engine().CreateObject()).empty());
}

TEST_F(SceneHelpersTest, ComponentInSelfOrParentTakesTheNearestCarrierEvenWhenInactive) {
    GameObject& top = Engine().CreateObject("Top");
    GameObject& middle = Engine().CreateObject("Middle", &top.transform());
    GameObject& bottom = Engine().CreateObject("Bottom", &middle.transform());
    Switches& onTop = top.AddComponent<Switches>();
    // The search starts at the object itself and climbs: Bottom and Middle carry nothing yet, so
    // the one on Top is found.
    EXPECT_EQ(HelperFunctions::GetComponentInSelfOrParent<Switches>(&bottom.transform()), &onTop);

    Switches& onMiddle = middle.AddComponent<Switches>();
    // Being inactive does not hide Middle's component; otherwise the search would go on to Top.
    middle.SetActive(false);
    EXPECT_EQ(HelperFunctions::GetComponentInSelfOrParent<Switches>(&bottom), &onMiddle);

    Switches& own = bottom.AddComponent<Switches>();
    EXPECT_EQ(HelperFunctions::GetComponentInSelfOrParent<Switches>(&bottom), &own);
    EXPECT_EQ(HelperFunctions::GetComponentInSelfOrParent<Switches>(&Engine().CreateObject("Alone")), nullptr);
}

TEST_F(SceneHelpersTest, ComponentListsWalkTheHierarchyDepthFirst) {
    GameObject& root = Engine().CreateObject("Root");
    GameObject& a = Engine().CreateObject("A", &root.transform());
    GameObject& a1 = Engine().CreateObject("A1", &a.transform());
    GameObject& b = Engine().CreateObject("B", &root.transform());
    GameObject& off = Engine().CreateObject("Off", &root.transform());
    Switches* first = &root.AddComponent<Switches>();
    Switches* second = &root.AddComponent<Switches>();
    Switches* inA1 = &a1.AddComponent<Switches>();
    Switches* inB = &b.AddComponent<Switches>();
    // Added after those on A1 and B, so a list in order of creation would differ from the one in
    // hierarchy order expected below.
    Switches* inA = &a.AddComponent<Switches>();
    Switches* hidden = &off.AddComponent<Switches>();
    off.SetActive(false);

    EXPECT_EQ(HelperFunctions::GetComponents<Switches>(&root.transform()), (std::vector<Switches*>{first, second}));
    // Starts from the root's own two components, then goes down into A and A1 before moving on to
    // the sibling B. The inactive Off is left out by default.
    EXPECT_EQ(HelperFunctions::GetUniqueComponentsInChildren<Switches>(first),
              (std::vector<Switches*>{first, second, inA, inA1, inB}));
    // The second argument includes inactive objects, and Off is the root's last child, so its
    // component ends the list.
    EXPECT_EQ(HelperFunctions::GetComponentsInChildren<Switches>(&root, true).back(), hidden);
}

TEST_F(SceneHelpersTest, ClosestComponentSkipsDestroyedEntriesAndKeepsTheFirstOfEquals) {
    // Returns a handle, not a plain pointer, since one of these components is destroyed before the
    // search and the handle lets that be noticed.
    auto make = [&](const char* name, Vector3 position) {
        GameObject& go = Engine().CreateObject(name);
        go.transform().SetPosition(position);
        return Handle<Switches>(&go.AddComponent<Switches>());
    };
    const Handle<Switches> far = make("Far", {10, 0, 0});
    const Handle<Switches> near = make("Near", {0, 0, 2});
    // At distance 2 like Near but in another direction, so the order in the list has to break the
    // tie.
    const Handle<Switches> twin = make("Twin", {0, 2, 0});
    // At distance 1 it would win over the others if destroyed entries were not skipped.
    const Handle<Switches> gone = make("Gone", {0, 0, 1});
    Engine().DestroyImmediate(gone->gameObject());

    const struct {
        const char* what;
        std::vector<Handle<Switches>> list;
        // There are three outcomes: nullopt for an empty list, a null pointer when the list has
        // entries but none is alive, and otherwise the closest component. Callers have to test for
        // both empty forms.
        std::optional<Switches*> expected;
    } cases[] = {
        {"empty list", {}, std::nullopt},
        {"nearest wins", {far, near}, near.get()},
        {"first of equals", {far, twin, near}, twin.get()},
        {"destroyed skipped", {gone, far}, far.get()},
        {"nothing alive", {gone}, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelperFunctions::TryGetClosestComponent(c.list, {0, 0, 0}), c.expected) << c.what;
}

TEST_F(SceneHelpersTest, TagComparisonsTestEveryOrAnyEntry) {
    GameObject& go = Engine().CreateObject("Item");
    go.tag = "Wool";
    const Component& collider = go.AddComponent<Switches>();
    // With no tags, "every" is true because nothing contradicts it and "any" is false because
    // nothing matches. An object has a single tag, so two different tags can never both match it.
    const struct {
        std::vector<std::string> tags;
        bool every, any;
    } cases[] = {
        {{}, true, false},
        {{"Wool"}, true, true},
        {{"Wool", "Wool"}, true, true},
        {{"Cotton", "Wool"}, false, true},
        {{"Cotton"}, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HelperFunctions::CompareMultipleTag(collider, c.tags), c.every) << c.tags.size() << " tags";
        EXPECT_EQ(HelperFunctions::CompareMultipleTagAny(collider, c.tags), c.any) << c.tags.size() << " tags";
    }
}

// --- Animation parameters ------------------------------------------------------------------------

class AnimatorHelpersTest : public SceneHelpersTest {
protected:
    // Bools, triggers and numbers are mixed on purpose, so helpers that walk the parameters must
    // check each type. Idle starts on to give ToggleBool something to switch off.
    AnimatorHelpersTest() {
        auto controller = std::make_shared<AnimatorController>("Sheep");
        controller->AddBool("Running");
        controller->AddBool("Idle", true);
        controller->AddFloat("Speed", 2.5f);
        controller->AddTrigger("Jump");
        controller->AddInt("Count", 3);
        controller->AddTrigger("Cheer");
        controller->AddState("Stand");
        animator = &Engine().CreateObject("Sheep").AddComponent<Animator>(controller);
    }
    Animator* animator;
};

TEST_F(AnimatorHelpersTest, ToggleBoolLeavesExactlyTheGivenBoolOnAndNumbersAlone) {
    const struct {
        const char* what;
        std::function<void(Animator&)> toggle;
    } cases[] = {
        {"by name", [](Animator& a) { HelperFunctions::ToggleBool(a, "Running"); }},
        {"by id", [](Animator& a) { HelperFunctions::ToggleBool(a, Animator::StringToHash("Running")); }},
    };
    for (const auto& c : cases) {
        // Both cases share one animator, so the state the first one leaves behind is set back
        // here.
        animator->SetBool("Running", false);
        animator->SetBool("Idle", true);
        animator->SetTrigger("Jump");
        LogCapture log;
        c.toggle(*animator);
        EXPECT_TRUE(animator->GetBool("Running")) << c.what;
        EXPECT_FALSE(animator->GetBool("Idle")) << c.what;
        EXPECT_FALSE(animator->GetBool("Jump")) << c.what << ": a set trigger is reset";
        EXPECT_EQ(animator->GetFloat("Speed"), 2.5f) << c.what;
        EXPECT_EQ(animator->GetInteger("Count"), 3) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Warning), 0) << c.what;
    }
}

TEST_F(AnimatorHelpersTest, SetMultipleBoolAndTriggerResetTouchOnlyTheirParameters) {
    HelperFunctions::SetMultipleBool(*animator, true, std::vector<std::string>{"Running", "Idle"});
    EXPECT_TRUE(animator->GetBool("Running"));
    EXPECT_TRUE(animator->GetBool("Idle"));
    // The list may hold names or hashed ids. Only Idle is listed, so Running has to stay on.
    HelperFunctions::SetMultipleBool(*animator, false, std::vector<int>{Animator::StringToHash("Idle")});
    EXPECT_TRUE(animator->GetBool("Running"));
    EXPECT_FALSE(animator->GetBool("Idle"));

    animator->SetTrigger("Jump");
    animator->SetTrigger("Cheer");
    // Two triggers are set so that resetting just the first one found would fail. Running shows
    // that bools are left alone.
    AnimatorExtansion::ResetAllAnimatorTriggers(*animator);
    EXPECT_FALSE(animator->GetBool("Jump"));
    EXPECT_FALSE(animator->GetBool("Cheer"));
    EXPECT_TRUE(animator->GetBool("Running"));
}

// --- Key-value store arithmetic ------------------------------------------------------------------

TEST_F(SceneHelpersTest, FloatStoreArithmeticReadsTheDefaultForAMissingKey) {
    // The optional last argument is the value assumed for a missing key: 2 added to a default of
    // 10 gives 12, and without it the sum starts from 0. Dividing by 0 leaves the stored 9 as it
    // was.
    const struct {
        const char* what;
        std::optional<float> stored;
        std::function<void()> apply;
        float expected;
    } cases[] = {
        {"first coins", std::nullopt, [] { HelperFunctions::KeyStoreAddFloat("TotalCoin", 5); }, 5},
        {"payment", 10.0f, [] { HelperFunctions::KeyStoreAddFloat("TotalCoin", -3); }, 7},
        {"add to default", std::nullopt, [] { HelperFunctions::KeyStoreAddFloat("TotalCoin", 2, 10); }, 12},
        {"multiply", 4.0f, [] { HelperFunctions::KeyStoreMultiplyFloat("TotalCoin", 2.5f); }, 10},
        {"multiply nothing", std::nullopt, [] { HelperFunctions::KeyStoreMultiplyFloat("TotalCoin", 3); }, 0},
        {"divide", 9.0f, [] { HelperFunctions::KeyStoreDivideFloat("TotalCoin", 2); }, 4.5f},
        {"divide by 0 keeps the value", 9.0f, [] { HelperFunctions::KeyStoreDivideFloat("TotalCoin", 0); }, 9},
    };
    for (const auto& c : cases) {
        // Clears what the previous case stored, so that a case without a stored value really meets
        // a missing key.
        Engine().store().DeleteAll();
        if (c.stored) Engine().store().SetFloat("TotalCoin", *c.stored);
        LogCapture quiet;
        c.apply();
        // The fallback of -1 is not an expected result of any case, so it shows up if a helper
        // forgot to write. That also proves "multiply nothing" stores a 0.
        EXPECT_EQ(Engine().store().GetFloat("TotalCoin", -1), c.expected) << c.what;
    }
    // The helpers change the store in memory and leave saving to the caller.
    EXPECT_TRUE(Engine().store().HasUnsavedChanges()) << "written, not saved";
}

TEST_F(SceneHelpersTest, IntStoreArithmeticTruncatesWrapsAndRefusesBadDivisions) {
    // INT_MAX + 1 is expected to wrap to INT_MIN. Plain signed addition would be undefined
    // behaviour there, so the helper must keep a defined way of adding. Division drops the
    // fraction: 7 / 2 gives 3 and -7 / 2 gives -3, not -4.
    const struct {
        const char* what;
        std::optional<int> stored;
        std::function<void()> apply;
        int expected;
    } cases[] = {
        {"add", 7, [] { HelperFunctions::KeyStoreAddInt("Step", 5); }, 12},
        {"add to default", std::nullopt, [] { HelperFunctions::KeyStoreAddInt("Step", 1, 3); }, 4},
        {"add wraps", INT_MAX, [] { HelperFunctions::KeyStoreAddInt("Step", 1); }, INT_MIN},
        {"multiply", 6, [] { HelperFunctions::KeyStoreMultiplyInt("Step", -2); }, -12},
        {"divide", 7, [] { HelperFunctions::KeyStoreDivideInt("Step", 2); }, 3},
        {"divide toward zero", -7, [] { HelperFunctions::KeyStoreDivideInt("Step", 2); }, -3},
    };
    for (const auto& c : cases) {
        Engine().store().DeleteAll();
        if (c.stored) Engine().store().SetInt("Step", *c.stored);
        c.apply();
        EXPECT_EQ(Engine().store().GetInt("Step", -1), c.expected) << c.what;
    }

    Engine().store().SetInt("Step", 8);
    // Integers have no result to fall back on, so unlike the float version this throws. The stored
    // 8 must survive.
    EXPECT_THROW(HelperFunctions::KeyStoreDivideInt("Step", 0), std::domain_error);
    EXPECT_EQ(Engine().store().GetInt("Step"), 8);
    Engine().store().SetInt("Step", INT_MIN);
    // The result, 2147483648, is one more than INT_MAX and does not fit. It is refused before the
    // store is written, unlike an addition, which wraps.
    EXPECT_THROW(HelperFunctions::KeyStoreDivideInt("Step", -1), std::overflow_error);
    EXPECT_EQ(Engine().store().GetInt("Step"), INT_MIN);
}

TEST_F(SceneHelpersTest, InverseClampKeyStoreWrapsAndStoresTheValue) {
    Engine().store().SetInt("Index", 11);
    // Leaving the range at one end comes back at the other: 11 is above 10 and becomes 0. The
    // missing key below starts from its default of -1, which is under 0, and becomes 10. The
    // result is both returned and stored.
    EXPECT_EQ(HelperFunctions::InverseClampKeyStore("Index", 0, 10), 0);
    EXPECT_EQ(Engine().store().GetInt("Index", -1), 0);
    EXPECT_EQ(HelperFunctions::InverseClampKeyStore("Missing", 0, 10, -1), 10);
    EXPECT_EQ(Engine().store().GetInt("Missing", -1), 10);
}

// --- Tweens --------------------------------------------------------------------------------------

TEST_F(SceneHelpersTest, DelayLastsItsSecondsAndIteratedDelaysCountDown) {
    // A completedAt below 0 means not yet completed, which is also what keeps the loop below
    // running.
    float completedAt = -1, elapsed = 0;
    Tween delay = HelperFunctions::DODelay(0.5f);
    EXPECT_FLOAT_EQ(delay.Duration(), 0.5f);
    delay.OnComplete([&] { completedAt = elapsed; });
    // The clock advances after the step, so a callback sees the time at which its step began. The
    // fourth step reaches 0.5 s while elapsed is still 0.375.
    for (; elapsed < 1 && completedAt < 0; elapsed += kStep) Engine().Step(kStep);
    EXPECT_FLOAT_EQ(completedAt, 0.5f - kStep) << "completes in the step that reaches 0.5 s";

    // The index counts down from iterator - 1 to 0. Zero or a negative count runs no action but
    // still completes after one delay.
    const struct {
        int iterator;
        std::vector<int> expectedActions;
    } cases[] = {{3, {2, 1, 0}}, {0, {}}, {-2, {}}};
    for (const auto& c : cases) {
        std::vector<int> actions;
        std::vector<float> actionTimes;
        float completeTime = -1, time = 0;
        // For 3 rounds of 0.25 s the actions are seen at 0.125, 0.375 and 0.625 and the completion
        // at 0.875, each one step less than the full time for the reason given above.
        HelperFunctions::DoIterateWithDelay(
            c.iterator, 0.25f,
            [&](int i) {
                actions.push_back(i);
                actionTimes.push_back(time);
            },
            [&] { completeTime = time; });
        // The limit of 3 seconds ends the loop if the completion never comes, so the test fails
        // instead of hanging.
        for (; time < 3 && completeTime < 0; time += kStep) Engine().Step(kStep);
        EXPECT_EQ(actions, c.expectedActions) << "iterator " << c.iterator;
        for (std::size_t i = 0; i < actionTimes.size(); ++i)
            EXPECT_FLOAT_EQ(actionTimes[i], 0.25f * static_cast<float>(i + 1) - kStep) << "action " << i;
        EXPECT_FLOAT_EQ(completeTime, 0.25f * static_cast<float>(actions.size() + 1) - kStep)
            << "iterator " << c.iterator << ": completion one delay after the last action";
    }

    // One second covers both rounds and the completion at 0.75 s, so an unchecked call of a
    // missing callback would show.
    HelperFunctions::DoIterateWithDelay(2, 0.25f);  // neither callback given
    Seconds(1);
}

TEST_F(SceneHelpersTest, BreatheScalesOutWithInOutSineAndBack) {
    const struct {
        const char* what;
        std::function<Tween(Transform&)> breathe;
        // The scale reached after the way back. The longer overload takes it as its first vector
        // but does not apply it at the start: both cases grow from the object's current scale of
        // 1.
        Vector3 restingScale;
    } cases[] = {
        {"back to one",
         [](Transform& t) {
             return HelperFunctions::DOBreathe(t, {2, 2, 2}, 0.5f);
         },
         {1, 1, 1}},
        {"back to start",
         [](Transform& t) {
             return HelperFunctions::DOBreathe(t, {0.5f, 0.5f, 0.5f}, {2, 2, 2}, 0.5f);
         },
         {0.5f, 0.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        Transform& target = Engine().CreateObject("Arrow").transform();
        Tween first = c.breathe(target);
        // The returned tween covers the way out only; the way back takes another 0.5 s.
        EXPECT_FLOAT_EQ(first.Duration(), 0.5f) << c.what;
        Seconds(kStep);
        // InOutSine at a quarter of the way: (1 - cos(pi / 4)) / 2 of the change.
        EXPECT_NEAR(target.localScale().x, 1 + (1 - std::cos(Mathf::PI / 4)) / 2, 1e-3f) << c.what;
        Seconds(0.5f - kStep);
        ExpectNear(target.localScale(), {2, 2, 2}, kSceneTolerance);
        // The extra step leaves room for the return to finish after the first tween has ended.
        Seconds(0.5f + kStep);
        ExpectNear(target.localScale(), c.restingScale, kSceneTolerance);
    }
}

TEST_F(SceneHelpersTest, ScalePopGrowsShakesJumpsAndRestoresTheScale) {
    GameObject& go = Engine().CreateObject("Panel");
    // Neither the position nor the scale is a default, so a helper that restores to the origin or
    // to scale 1 would fail the final checks.
    go.transform().SetPosition({1, 0, 3});
    go.transform().SetLocalScale({2, 2, 2});
    Tween delay = HelperFunctions::DOScalePop(go.transform());
    // The scale drops to zero within the call itself, so the panel is not drawn at full size
    // before the first step.
    EXPECT_EQ(go.transform().localScale(), Vector3::zero());
    // The tween handed back is the delay before the jump, not the whole animation. Waiting for it
    // alone does not mean that the pop is finished.
    EXPECT_FLOAT_EQ(delay.Duration(), 0.35f);

    // Still within the 0.35 s delay, so the panel is growing but has not left the ground.
    Seconds(0.25f);
    EXPECT_GT(go.transform().localScale().x, 0);
    EXPECT_LT(go.transform().localScale().x, 1);
    EXPECT_EQ(go.transform().position().y, 0) << "no jump before the delay is over";
    // Now at 0.625 s, after the delay and during the jump.
    Seconds(0.375f);
    EXPECT_GT(go.transform().position().y, 0.5f) << "in the air";
    // At 1.625 s everything has ended, and the scale and position read at the start must be back.
    Seconds(1);
    ExpectNear(go.transform().localScale(), {2, 2, 2}, kSceneTolerance);
    ExpectNear(go.transform().position(), {1, 0, 3}, kSceneTolerance);
}

TEST_F(SceneHelpersTest, TweenedObjectsMayGoMidTween) {
    // The three lifetimes end at different stages: before any step has run, during the pop's delay
    // and the way out of the breath, and after the pop's delay is over.
    for (float lifetime : {0.0f, 0.125f, 0.5f}) {
        GameObject& pop = Engine().CreateObject("Pop");
        GameObject& breath = Engine().CreateObject("Breath");
        HelperFunctions::DOScalePop(pop.transform());
        HelperFunctions::DOBreathe(breath.transform(), {2, 2, 2}, 0.25f);
        Seconds(lifetime);
        Engine().Destroy(pop);
        Engine().Destroy(breath);
        LogCapture log;
        // Runs well past the end of both animations, so later stages such as the jump and the way
        // back come due when their target is gone. They must end without logging an error.
        Seconds(1.5f);
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << "destroyed after " << lifetime << " s";
    }
}

}  // namespace
