// Killing by target and IsTweening find a target's tweens through an index; these cases are the
// ones where such an index could go stale. And the transform, colour and opacity shortcuts write
// through an inline form on their plain steps: it must write what the general path writes.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "tween_fixture.h"

using namespace engine;

namespace {

class TargetsTest : public TweenTest {};

TEST_F(TargetsTest, ADestroyedTargetLeavesNothingBehindForTheNextObject) {
    GameObject& doomed = Engine().CreateObject("Doomed");
    DOMove(doomed.transform(), {5, 0, 0}, 1);
    DOScale(doomed.transform(), 2.0f, 1);
    Engine().Destroy(doomed);
    Advance(0.25f);  // destroyed at the end of the frame, after its tweens stepped
    // The next objects may well take the destroyed one's address.
    std::vector<Transform*> next;
    for (int i = 0; i < 4; ++i) next.push_back(&Make("Next"));
    // Nothing has been started on the new objects yet, so a true here could only come from an
    // entry left by the destroyed one.
    for (Transform* t : next) EXPECT_FALSE(Tweens::IsTweening(*t));
    for (Transform* t : next) DOMove(*t, {1, 0, 0}, 1);
    for (Transform* t : next) EXPECT_EQ(Tweens::Kill(*t), 1) << "only its own tween is counted";
    for (Transform* t : next) EXPECT_FALSE(Tweens::IsTweening(*t));
    Advance(0.5f);
    EXPECT_EQ(Service().ActiveCount(), 0);
}

TEST_F(TargetsTest, CallbacksOfAKillByTargetMayKillAndMakeTweensOfThatTarget) {
    Transform& t = Make("Item");
    // Declared ahead of the first tween because its callback captures the handle by reference; it
    // is filled in before the kill makes that callback run.
    Tween second;
    int completions = 0;
    // The first completion kills the second tween of the same target and starts a new one.
    DOMove(t, {1, 0, 0}, 1).OnComplete([&] {
        ++completions;
        second.Kill();
        // Started while the kill is still working through the target's tweens. It must not be
        // swept up by that kill.
        DOScale(t, 3.0f, 1);
    });
    second = DOScale(t, 2.0f, 1).OnComplete([&] { ++completions; });
    DOLocalMove(t, {0, 1, 0}, 1).OnComplete([&] { ++completions; });
    // Of the three tweens, the first and third are completed by this call. The second was ended by
    // the first one's callback, so neither the count nor the completions include it.
    EXPECT_EQ(Tweens::Kill(t, true), 2) << "the tween killed meanwhile is not counted";
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(Tweens::IsTweening(t)) << "the tween made meanwhile runs on";
    Advance(1);
    // A scale of 3 comes from the tween made in the callback; the killed one was heading for 2.
    EXPECT_EQ(t.localScale(), (Vector3{3, 3, 3}));
    EXPECT_FALSE(Tweens::IsTweening(t));
}

TEST_F(TargetsTest, ATweenThatKillsItsOwnTargetFromItsCallbackEndsWithTheOthers) {
    Transform& t = Make("Item");
    int updates = 0;
    DOMove(t, {1, 0, 0}, 1).OnUpdate([&] {
        ++updates;
        // The count of 2 includes the tween whose callback is running at this moment.
        EXPECT_EQ(Tweens::Kill(t), 2);
    });
    DOScale(t, 2.0f, 1);
    Advance(0.25f);
    // A second frame shows that the tween does not step again after ending itself: updates stays
    // at 1.
    Advance(0.25f);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(Tweens::IsTweening(t));
    DOMove(t, {2, 0, 0}, 1);
    EXPECT_EQ(Tweens::Kill(t), 1) << "the target takes new tweens as before";
}

TEST_F(TargetsTest, APartOfASequenceKeepsItsTargetTweeningUntilTheSequenceEnds) {
    Transform& t = Make("Item");
    Sequence sequence = Tweens::Sequence();
    sequence.Append(DOMove(t, {1, 0, 0}, 1)).Append(DOScale(t, 2.0f, 1));
    Advance(0.5f);
    // Both tweens belong to the sequence, including the scale that has not begun, so there is
    // nothing for a kill by target to end.
    EXPECT_EQ(Tweens::Kill(t), 0);
    EXPECT_TRUE(Tweens::IsTweening(t));
    sequence.Kill();
    EXPECT_FALSE(Tweens::IsTweening(t));
    DOMove(t, {2, 0, 0}, 1);
    // Exactly one: the parts of the killed sequence have left no entries behind that would be
    // counted again.
    EXPECT_EQ(Tweens::Kill(t), 1);
}

TEST_F(TargetsTest, ARecycledSlotBelongsToItsNewTargetOnly) {
    Transform& a = Make("A");
    Transform& b = Make("B");
    DOMove(a, {1, 0, 0}, 0.25f);
    Advance(0.25f);
    Advance(0.25f);  // ended and recycled
    // Taken once the slot is free, so an unchanged count after the next tween proves that no slot
    // was added.
    const std::size_t slots = Service().SlotCount();
    DOMove(b, {1, 0, 0}, 1);
    EXPECT_EQ(Service().SlotCount(), slots) << "the slot is reused";
    EXPECT_FALSE(Tweens::IsTweening(a));
    // The slot now holds a tween of b. An entry still leading from a to that slot would make this
    // kill end the wrong object's tween.
    EXPECT_EQ(Tweens::Kill(a), 0);
    EXPECT_TRUE(Tweens::IsTweening(b));
}

TEST_F(TargetsTest, ATweenGivenAnotherTargetMovesToIt) {
    Transform& mover = Make("Mover");
    Transform& owner = Make("Owner");
    // DOMove makes the mover the target first, so SetTarget has to remove that link as well as add
    // the new one. The tween still moves the mover.
    DOMove(mover, {1, 0, 0}, 1).SetTarget(owner);
    EXPECT_FALSE(Tweens::IsTweening(mover));
    EXPECT_EQ(Tweens::Kill(mover), 0);
    EXPECT_EQ(Tweens::Kill(owner), 1);
}

TEST_F(TargetsTest, ManyTargetsKeepTheirOwnTweensThroughKillsInAnyOrder) {
    std::vector<Transform*> items;
    for (int i = 0; i < 300; ++i) items.push_back(&Make("Item"));
    for (Transform* t : items) {
        // Two tweens for each of the 300 items, so a target's entry holds more than one tween
        // while others are removed around it.
        DOMoveX(*t, 1, 1);
        DOMoveZ(*t, 1, 1);
    }
    // Every third, then every other: removals all over the index.
    for (std::size_t i = 0; i < items.size(); i += 3) EXPECT_EQ(Tweens::Kill(*items[i]), 2);
    // Items 0, 6, 12 and so on were emptied by the pass before and give 0; items 2, 4, 8 and so on
    // still give 2.
    for (std::size_t i = 0; i < items.size(); i += 2) EXPECT_EQ(Tweens::Kill(*items[i]), i % 3 == 0 ? 0 : 2);
    // Survivors are odd and not divisible by three: 1, 5, 7, 11 and so on.
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(Tweens::IsTweening(*items[i]), i % 2 != 0 && i % 3 != 0) << i;
    // New tweens go to emptied and to surviving targets alike, to show that the index takes
    // entries after the removals.
    for (Transform* t : items) DOScale(*t, 2.0f, 1);
    // A survivor has its two moves and the new scale, 3 in all; an emptied item has the scale
    // alone.
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(Tweens::Kill(*items[i]), i % 2 != 0 && i % 3 != 0 ? 3 : 1) << i;
}

TEST_F(TargetsTest, ATweenWhoseTargetIsAnotherObjectEndsWithThatObject) {
    Transform& mover = Make("Mover");
    GameObject& owner = Engine().CreateObject("Owner");
    DOMove(mover, {4, 0, 0}, 1).SetEase(Ease::Linear).SetTarget(owner);
    Advance(0.25f);
    // A quarter of the way to 4 at linear speed is 1.
    EXPECT_NEAR(mover.position().x, 1, 1e-4f);
    Engine().Destroy(owner);
    Advance(0.25f);
    Advance(0.25f);
    // The owner goes at the end of a frame, so one more step to 2 is allowed. A further step would
    // have reached 3.
    EXPECT_LE(mover.position().x, 2 + 1e-4f) << "no writes once the tween's target is gone";
    EXPECT_EQ(Service().ActiveCount(), 0);
}

// Each shortcut played once (the inline path) and with a second loop (the general path): halfway
// through the first loop both have written the same value.
TEST_F(TargetsTest, TheInlineWritesOfTheShortcutsMatchTheGeneralPath) {
    struct Case {
        const char* name;
        std::function<Tween(Transform&)> make;
    };
    const Case cases[] = {
        {"move",
         [](Transform& t) {
             return DOMove(t, {3, -1, 2}, 1);
         }},
        {"move one axis", [](Transform& t) { return DOMoveY(t, 4, 1); }},
        {"local move",
         [](Transform& t) {
             return DOLocalMove(t, {3, -1, 2}, 1);
         }},
        {"local move one axis", [](Transform& t) { return DOLocalMoveZ(t, -2, 1); }},
        {"scale",
         [](Transform& t) {
             return DOScale(t, {2, 3, 0.5f}, 1);
         }},
        {"turn",
         [](Transform& t) {
             return DORotate(t, {20, 130, 10}, 1);
         }},
        {"local turn",
         [](Transform& t) {
             return DOLocalRotate(t, {20, 40, 100}, 1);
         }},
        {"quaternion", [](Transform& t) { return DORotateQuaternion(t, Quaternion::Euler(10, 200, 30), 1); }},
        {"ease off the inline curves",
         [](Transform& t) {
             return DOMove(t, {3, -1, 2}, 1).SetEase(Ease::OutBack);
         }},
    };
    for (const Case& c : cases) {
        // Each case gets an empty engine, so the objects and tweens of the case before cannot take
        // part.
        RestartEngine();
        Transform& parent = Make("Parent", {1, 2, 3});
        // The parent is moved and turned so that world and local values differ; a shortcut that
        // mixed up the two spaces would not go unnoticed behind an identity parent.
        parent.SetLocalRotation(Quaternion::Euler(0, 30, 0));
        Transform& once = Engine().CreateObject("Once", &parent).transform();
        Transform& looped = Engine().CreateObject("Looped", &parent).transform();
        for (Transform* t : {&once, &looped}) {
            t->SetLocalRotation(Quaternion::Euler(20, 40, 10));
            t->SetLocalPosition({0.5f, 0, 0});
        }
        c.make(once);
        // The loop lasts 1 s and only 0.5 s are played, so the second loop changes which path
        // writes the value but not the value itself.
        c.make(looped).SetLoops(2);
        Advance(0.25f);
        Advance(0.25f);
        EXPECT_LT(Vector3::Distance(once.position(), looped.position()), 1e-4f) << c.name;
        EXPECT_LT(Vector3::Distance(once.localScale(), looped.localScale()), 1e-4f) << c.name;
        // The absolute value is needed because a quaternion and its negative are the same
        // rotation, with dot products of opposite sign.
        EXPECT_GT(std::abs(Quaternion::Dot(once.rotation(), looped.rotation())), 1 - 1e-5f) << c.name;
    }
}

// Turns about one axis are written without the other two axes' sines: the rotation is still the
// one of the Euler angles on the way.
TEST_F(TargetsTest, ATurnPassesThroughTheRotationsOfItsEulerAngles) {
    struct Case {
        const char* name;
        Vector3 start, end;
    };
    const Case cases[] = {
        {"about y", {20, 40, 10}, {20, 130, 10}},
        {"about z", {20, 40, 10}, {20, 40, 100}},
        {"about x with no yaw", {20, 0, 10}, {80, 0, 10}},
        {"about x with no roll", {20, 40, 0}, {80, 40, 0}},
        {"about x with yaw and roll", {20, 40, 10}, {80, 40, 10}},
        {"about every axis", {20, 40, 10}, {70, 80, 90}},
        {"about y from no rotation", {0, 0, 0}, {0, 130, 0}},
        {"about x from no rotation", {0, 0, 0}, {-60, 0, 0}},
        {"about z from no rotation", {0, 0, 0}, {0, 0, 100}},
    };
    for (const Case& c : cases) {
        // The object has no parent, so world and local rotation coincide and both shortcuts can be
        // held to the same expected angles.
        for (const bool world : {true, false}) {
            RestartEngine();
            Transform& t = Make("Turner");
            t.SetLocalRotation(Quaternion::Euler(c.start));
            // Read back from the transform rather than taken from the table, so the expected path
            // starts at the angles the transform reports.
            const Vector3 start = t.localEulerAngles();
            if (world)
                DORotate(t, c.end, 1);
            else
                DOLocalRotate(t, c.end, 1);
            Advance(0.25f);
            Advance(0.25f);
            Vector3 expected;
            // Half the time under the default ease is three quarters of the way, and DeltaAngle
            // takes the shorter way round. A turn about y from 40 to 130 is expected at 40 + 90 *
            // 0.75 = 107.5.
            for (int i = 0; i < 3; ++i) expected[i] = start[i] + Mathf::DeltaAngle(start[i], c.end[i]) * 0.75f;
            EXPECT_GT(std::abs(Quaternion::Dot(t.localRotation(), Quaternion::Euler(expected))), 1 - 1e-5f)
                << c.name << (world ? " (world)" : " (local)");
        }
    }
}

TEST_F(TargetsTest, ColourAndOpacityWriteTheSameOnBothPaths) {
    GameObject& object = Engine().CreateObject("Swatches");
    // Both swatches and both groups share one object, so each tween has to write to its own
    // component.
    Swatch& once = object.AddComponent<Swatch>();
    Swatch& looped = object.AddComponent<Swatch>();
    Group& fadedOnce = object.AddComponent<Group>();
    Group& fadedLooped = object.AddComponent<Group>();
    DOColor(once, Color{0.2f, 0.4f, 0.6f, 0.8f}, 1);
    DOColor(looped, Color{0.2f, 0.4f, 0.6f, 0.8f}, 1).SetLoops(2);
    DOFade(fadedOnce, 0.0f, 1);
    DOFade(fadedLooped, 0.0f, 1).SetLoops(2);
    Advance(0.25f);
    Advance(0.25f);
    EXPECT_EQ(once.value, looped.value);
    EXPECT_FLOAT_EQ(fadedOnce.opacity, fadedLooped.opacity);
    // Agreement alone would not reveal an error common to both paths, so one is pinned to a
    // number: 1 - 0.75 = 0.25.
    EXPECT_NEAR(fadedOnce.opacity, 0.25f, 1e-5f);
}

}  // namespace
