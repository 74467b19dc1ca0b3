/*
 * Drives the shortcuts that move a transform along a Bezier arc, around a point or straight
 * towards a target, and compares the positions reached with values worked out by hand. A test
 * places an object, starts a tween on it and steps the engine's clock by hand, so the time reached
 * is the sum of the Advance calls so far. Points along the way are compared within a tolerance,
 * while several end points must match exactly. Delay, easing, the relative flag, killing the tween
 * and destroying its object are covered as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "foundation/tweens/path_shortcuts.h"
#include "platform/tween/tweens.h"

using namespace engine;

namespace {

constexpr float kTolerance = 1e-4f;

// Compares axis by axis, so a failure shows which coordinate is off; the text in what tells table
// cases apart.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

// Frames of whole binary fractions of a second, so that tween times land exactly.
class PathTweenTest : public testing_support::EngineTest {
protected:
    Transform& Make(const std::string& name, Vector3 position = {}) {
        Transform& t = Engine().CreateObject(name).transform();
        t.SetPosition(position);
        return t;
    }
    // Takes the whole span as one engine step, so a tween can start and finish within a single
    // call.
    void Advance(float seconds) { Engine().Step(seconds); }
};

// The expected points follow from a quadratic curve with one control point: at half time it gives
// a quarter of the start, half of the control point and a quarter of the end. In the first case
// the control point is (2, 6, 0), so the result is (2, 3, 0), half the given height.
TEST_F(PathTweenTest, ABezierArcPassesItsMiddlePointAndLandsExactlyOnTheEnd) {
    struct Case {
        const char* name;
        Vector3 start, end;
        float maxHeight, horizontalOffset;
        Vector3 atHalfTime;
    };
    // The lift runs along (-1, 1, 0) divided by the root of 2, so this length shifts the control
    // point by exactly (-2, 2, 0), from the middle (2, 2, 0) to (0, 4, 0). Half of that plus a
    // quarter of the end is (1, 3, 0).
    const float diagonalLift = 2 * std::sqrt(2.0f);
    const std::vector<Case> cases = {
        {"a level move peaks at half the height over the middle", {0, 0, 0}, {4, 0, 0}, 6, 0, {2, 3, 0}},
        {"a move straight up has no lift", {0, 0, 0}, {0, 4, 0}, 6, 0, {0, 2, 0}},
        {"a move to the start stays put", {1, 2, 3}, {1, 2, 3}, 6, 0, {1, 2, 3}},
        {"the offset pulls the arc towards the end", {0, 0, 0}, {4, 0, 0}, 6, 2, {3, 3, 0}},
        {"a rising move lifts at right angles to itself, upwards", {0, 0, 0}, {4, 4, 0}, diagonalLift, 0, {1, 3, 0}},
        {"a level move along -z from elsewhere", {1, 1, 1}, {1, 1, -3}, 2, 0, {1, 2, -1}},
    };
    for (const Case& c : cases) {
        Transform& t = Make(c.name, c.start);
        Tween tween = BezierShortcut::DOBezier(t, c.end, c.maxHeight, 1, c.horizontalOffset).SetEase(Ease::Linear);
        Advance(0.5f);
        ExpectNear(t.position(), c.atHalfTime, c.name);
        Advance(0.5f);
        // Compared without tolerance: the last update has to put the object on the end itself, not
        // on a rounded curve value.
        EXPECT_EQ(t.position(), c.end) << c.name;
        EXPECT_FALSE(tween.IsActive()) << c.name;
    }
}

TEST_F(PathTweenTest, ABezierFollowsTheTweensEasingFromWhereTheObjectIsWhenItStarts) {
    Transform& t = Make("Wool", {9, 9, 9});
    int completions = 0;
    BezierShortcut::DOBezier(t, {4, 0, 0}, 6, 1).SetEase(Ease::InSine).SetDelay(0.25f).OnComplete([&] {
        ++completions;
    });
    EXPECT_TRUE(Tweens::IsTweening(t)) << "the transform is the tween's target";
    // Had the start been taken when the tween was made, (9, 9, 9) would still weigh in at half
    // time and the expected value below would not fit.
    t.SetPosition({0, 0, 0});  // read when the tween starts, after its delay
    // Uses up just the delay, so the next half second is half of the one-second tween.
    Advance(0.25f);
    Advance(0.5f);
    const float e = EaseEvaluate(Ease::InSine, 0.5f);
    const Vector3 control{2, 6, 0};
    // The curve's start term is left out because the start is the origin. With e about 0.293 the
    // weights are about 0.414 and 0.086, which gives roughly (1.17, 2.49, 0).
    const Vector3 expected = control * (2 * e * (1 - e)) + Vector3{4, 0, 0} * (e * e);
    ExpectNear(t.position(), expected, "half way on the eased arc");
    Advance(0.5f);
    EXPECT_EQ(t.position(), (Vector3{4, 0, 0}));
    EXPECT_EQ(completions, 1);
}

TEST_F(PathTweenTest, ALocalBezierArcsInTheParentsFrame) {
    Transform& parent = Make("Pile", {10, 0, 0});
    // Half a turn about z flips the parent's x and y, so local (2, 3, 0) lies at world (10 - 2, 0
    // - 3, 0), which is (8, -3, 0).
    parent.SetRotation(Quaternion::AngleAxis(180, Vector3::forward()));
    Transform& item = Engine().CreateObject("Bill", &parent).transform();
    item.SetLocalPosition({0, 0, 0});
    BezierShortcut::DOLocalBezier(item, {4, 0, 0}, 6, 1).SetEase(Ease::Linear);
    Advance(0.5f);
    ExpectNear(item.localPosition(), {2, 3, 0}, "local half way");
    ExpectNear(item.position(), {8, -3, 0}, "the parent's up is world down");
    Advance(0.5f);
    ExpectNear(item.localPosition(), {4, 0, 0}, "local end");
}

TEST_F(PathTweenTest, PathTweensIgnoreTheRelativeFlag) {
    using Make3 = std::function<Tween(Transform&)>;
    const std::vector<std::pair<const char*, Make3>> shortcuts = {
        {"DOBezier",
         [](Transform& t) {
             return BezierShortcut::DOBezier(t, {4, 0, 0}, 1, 1);
         }},
        {"DOMoveTowards",
         [](Transform& t) {
             return MoveTowardsShortcut::DOMoveTowards(t, {4, 0, 0}, 1);
         }},
    };
    for (const auto& [name, make] : shortcuts) {
        // The start must differ from the origin: from x = 1 a relative end would be 5 instead of
        // 4, while from 0 both readings would agree.
        Transform& t = Make(name, {1, 0, 0});
        make(t).SetRelative();
        Advance(1);
        EXPECT_EQ(t.position(), (Vector3{4, 0, 0})) << name << " ends at the given end, not start + end";
    }
}

TEST_F(PathTweenTest, AnOrbitTurnsAboutItsAxisThroughThePoint) {
    struct Case {
        const char* name;
        Vector3 start, point;
        float angle;
        std::optional<Vector3> axis;
        Vector3 atHalfTime, atEnd;
    };
    // A quarter turn is at 45 degrees at half time, where a radius of 2 has both parts equal to
    // the root of 2. The positive angle about up carries +x towards -z, hence (r, 1, -r).
    const float r = std::sqrt(2.0f);
    const std::vector<Case> cases = {
        {"a full turn with no axis comes back", {2, 0, 0}, {0, 0, 0}, 360, std::nullopt, {-2, 0, 0}, {2, 0, 0}},
        {"a quarter turn about world up keeps distance and height",
         {2, 1, 0},
         {0, 0, 0},
         90,
         std::nullopt,
         {r, 1, -r},
         {0, 1, -2}},
        {"a zero axis is world up", {2, 1, 0}, {0, 0, 0}, 90, Vector3{0, 0, 0}, {r, 1, -r}, {0, 1, -2}},
        {"a half turn about x around a point off the origin",
         {1, 2, 1},
         {1, 1, 1},
         180,
         Vector3{1, 0, 0},
         {1, 1, 2},
         {1, 0, 1}},
    };
    for (const Case& c : cases) {
        Transform& t = Make(c.name, c.start);
        // Read before the tween starts, so that the orbit can be shown to leave the object's own
        // rotation as it was.
        const Quaternion rotation = t.rotation();
        RotateAroundShortcut::DORotateAround(t, 1, c.point, c.angle, false, c.axis).SetEase(Ease::Linear);
        Advance(0.5f);
        ExpectNear(t.position(), c.atHalfTime, std::string(c.name) + ", half way");
        Advance(0.5f);
        ExpectNear(t.position(), c.atEnd, std::string(c.name) + ", at the end");
        EXPECT_EQ(t.rotation(), rotation) << c.name << ": without look the object does not turn";
    }
}

TEST_F(PathTweenTest, AnOrbitWithLookFacesThePointAfterEveryUpdateEvenWithTheCallersOwnUpdateHook) {
    Transform& t = Make("Moon", {0, 0, 3});
    const Vector3 point{0, 0, 0};
    int updates = 0;
    // The caller's hook is set after the shortcut has returned, so the facing must neither depend
    // on that hook slot nor come later than the hook in an update.
    RotateAroundShortcut::DORotateAround(t, 1, point, 90, true).SetEase(Ease::Linear).OnUpdate([&] {
        ++updates;
        ExpectNear(t.forward(), (point - t.position()).normalized(), "facing the point when OnUpdate runs");
    });
    Advance(0.25f);
    Advance(0.75f);
    // One update for each Advance, the one that completes the tween included.
    EXPECT_EQ(updates, 2);
    ExpectNear(t.position(), {3, 0, 0}, "a quarter turn about world up");
    ExpectNear(t.forward(), {-1, 0, 0}, "facing the point at the end");
}

TEST_F(PathTweenTest, AMoveTowardsRunsStraightAndItsTurnOutlivesTheReturnedTween) {
    Transform& t = Make("Customer", {0, 0, 0});
    // One call starts two tweens on the transform: the returned one moves it and a separate one
    // turns it. Settings chained here reach only the move.
    Tween move = MoveTowardsShortcut::DOMoveTowards(t, {4, 0, 0}, 1).SetEase(Ease::Linear);
    Advance(0.5f);
    ExpectNear(t.position(), {2, 0, 0}, "half way along the straight line");
    // The turn has the engine's default easing, not the move's.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), t.rotation()), 90 * EaseEvaluate(kDefaultEase, 0.5f), 1e-2f);

    // Stops the move at half way; the turn has no handle here and keeps running for its remaining
    // half second.
    move.Kill();
    Advance(0.5f);
    ExpectNear(t.position(), {2, 0, 0}, "the killed move stays where it was");
    ExpectNear(t.forward(), {1, 0, 0}, "the turn went on to face the end");
    // With the move killed and the turn finished, no tween is left on the transform.
    EXPECT_FALSE(Tweens::IsTweening(t));
}

TEST_F(PathTweenTest, APathTweenDiesWithItsObject) {
    GameObject& item = Engine().CreateObject("Cotton");
    Tween tween = BezierShortcut::DOBezier(item.transform(), {4, 0, 0}, 2, 1);
    Advance(0.25f);
    Engine().Destroy(item);
    Advance(0.25f);
    // Only 0.75 of the tween's one second has passed by now, so it cannot have ended by
    // completing; the loss of its object is what ended it.
    Advance(0.25f);
    EXPECT_FALSE(tween.IsActive());
}

}  // namespace
