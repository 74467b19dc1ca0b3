/*
 * Runs the ready-made transform, colour and opacity effects on real objects and compares what they
 * do on the way and where they end. Shakes, punches and jumps are sampled after each frame, since
 * their bounds and turns show only in motion. The move, turn, scale and fade shortcuts are checked
 * at chosen moments instead. Durations are turned into frames at 60 to a second, and loops run a
 * little past the end so that the final state is seen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tween_fixture.h"

using namespace engine;

namespace {

class EffectsTest : public TweenTest {};

// How far a transform is from its rest, per axis: local position, local scale, or the Euler
// angles of the local rotation relative to the rest rotation.
enum class Measure { Position, Scale, Rotation };

// The rest vector serves position and scale, the rest rotation serves rotation; the one that does
// not fit the measure is ignored.
Vector3 OffsetFrom(const Transform& t, Measure m, Vector3 restVector, Quaternion restRotation) {
    switch (m) {
        case Measure::Position:
            return t.localPosition() - restVector;
        case Measure::Scale:
            return t.localScale() - restVector;
        case Measure::Rotation: {
            // Multiplying by the inverse of the rest rotation leaves just the turn added by the
            // effect, so an object resting at 90 degrees about y reads as zero.
            Vector3 e = (Quaternion::Inverse(restRotation) * t.localRotation()).eulerAngles();
            // Folds each angle into a signed offset around zero: 350 degrees becomes -10, which
            // the limit check can compare by size.
            for (int i = 0; i < 3; ++i) e[i] = Mathf::DeltaAngle(0, e[i]);
            return e;
        }
    }
    return {};
}

TEST_F(EffectsTest, ShakesAndPunchesStayWithinTheirStrengthAndEndExactlyAtRest) {
    struct Case {
        const char* name;
        std::function<Tween(Transform&)> make;
        Measure measure;
        Vector3 limit;  // largest offset allowed per axis
        Vector3 reach;  // offset the effect must reach at least once per axis
    };
    // A zero in the limit means the axis must not move at all, and a zero in the reach asks
    // nothing of it. The shake without fade keeps its strength to the end, yet still has to finish
    // exactly at rest.
    const Case cases[] = {
        {"position shake",
         [](Transform& t) {
             return DOShakePosition(t, 0.5f, Vector3{1, 0, 0.5f});
         },
         Measure::Position,
         {1, 0, 0.5f},
         {0.2f, 0, 0.1f}},
        {"scale shake, no fade",
         [](Transform& t) { return DOShakeScale(t, 0.75f, 0.75f, 10, 90, false); },
         Measure::Scale,
         {0.75f, 0.75f, 0.75f},
         {0.2f, 0.2f, 0.2f}},
        {"rotation shake about x",
         [](Transform& t) {
             return DOShakeRotation(t, 0.5f, Vector3{30, 0, 0});
         },
         Measure::Rotation,
         {30, 0, 0},
         {6, 0, 0}},
        {"scale punch",
         [](Transform& t) {
             return DOPunchScale(t, {0.2f, 0.2f, 0.2f}, 0.3f);
         },
         Measure::Scale,
         {0.2f, 0.2f, 0.2f},
         {0.15f, 0.15f, 0.15f}},
        {"position punch up",
         [](Transform& t) {
             return DOPunchPosition(t, {0, 2, 0}, 0.5f, 6, 0.5f);
         },
         Measure::Position,
         {0, 2, 0},
         {0, 1.5f, 0}},
        {"rotation punch",
         [](Transform& t) {
             return DOPunchRotation(t, {0, 0, 45}, 0.5f);
         },
         Measure::Rotation,
         {0, 0, 45},
         {0, 0, 30}},
    };
    for (const Case& c : cases) {
        // The parent is away from the origin, so local and world positions differ and an effect
        // that mixed them up would break its limit.
        Transform& parent = Make("Parent", {5, 5, 5});
        Transform& t = Engine().CreateObject(c.name, &parent).transform();
        t.SetLocalPosition({1, 2, 3});
        t.SetLocalScale({1, 2, 1});
        // Position, scale and rotation all start away from their defaults, so an effect has to add
        // to the rest state and cannot simply overwrite it.
        t.SetLocalRotation(Quaternion::Euler(0, 90, 0));
        const Vector3 rest = c.measure == Measure::Scale ? t.localScale() : t.localPosition();
        const Quaternion restRotation = t.localRotation();
        Tween tween = c.make(t);
        Vector3 largest;
        // 60 frames are one second, more than the longest effect of 0.75 s, so each tween should
        // end inside the loop.
        for (int frame = 0; frame < 60 && tween.IsActive(); ++frame) {
            Frames(1);
            const Vector3 o = OffsetFrom(t, c.measure, rest, restRotation);
            for (int i = 0; i < 3; ++i) {
                // The relative part of the tolerance suits large limits such as 45 degrees; the
                // fixed part leaves room for rounding on axes whose limit is zero.
                EXPECT_LE(std::fabs(o[i]), c.limit[i] * 1.001f + 1e-4f) << c.name << " axis " << i;
                largest[i] = std::max(largest[i], std::fabs(o[i]));
            }
        }
        EXPECT_FALSE(tween.IsActive()) << c.name;
        for (int i = 0; i < 3; ++i) EXPECT_GE(largest[i], c.reach[i]) << c.name << " axis " << i;
        if (c.measure == Measure::Rotation) {
            // Compared without a tolerance: the effect must put back the stored rest value, or
            // repeated effects would let the object drift.
            EXPECT_EQ(t.localRotation(), restRotation) << c.name;
        } else {
            EXPECT_EQ(c.measure == Measure::Scale ? t.localScale() : t.localPosition(), rest) << c.name;
        }
    }
}

TEST_F(EffectsTest, AShakeWithoutRandomnessGoesBackAndForthAlongOneLine) {
    Transform& t = Make("T", {1, 1, 1});
    Tween tween = DOShakePosition(t, 1, 0.5f, 8, 0);
    Vector3 line;
    int turns = 0;
    for (int frame = 0; frame < 70 && tween.IsActive(); ++frame) {
        Frames(1);
        const Vector3 o = t.localPosition() - Vector3{1, 1, 1};
        // Close to rest the direction of the offset is mostly rounding noise, so those frames are
        // skipped.
        if (o.magnitude() < 0.05f) continue;
        // A zero vector means that no direction has been taken yet; the first clear offset sets
        // it.
        if (line == Vector3{}) line = o.normalized();
        // The cross product of two unit vectors vanishes for the same and for opposite directions,
        // so both sides of the line pass.
        EXPECT_LT(Vector3::Cross(line, o.normalized()).magnitude(), 1e-3f);
        if (Vector3::Dot(line, o) < 0) {
            // Flipping the reference makes the next swing back count as well: offsets of +, - and
            // + give two turns.
            line = -line;
            ++turns;
        }
    }
    EXPECT_GE(turns, 3);
    EXPECT_EQ(t.localPosition(), (Vector3{1, 1, 1}));
}

TEST_F(EffectsTest, APunchWithoutElasticityNeverSwingsBackPastTheStart) {
    Transform& t = Make("T");
    DOPunchPosition(t, {0, 1, 0}, 0.5f, 10, 0);
    // 40 frames go beyond the 30 of the punch, so the return to the start is covered too.
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        EXPECT_GE(t.localPosition().y, -1e-5f);
    }
}

TEST_F(EffectsTest, AJumpHopsOnTheWayAndLandsExactlyOnItsEnd) {
    struct Case {
        int jumps;
        Vector3 start, end;
    };
    // The cases are a hop on the spot, three hops between points of equal height, and two hops on
    // a climb.
    for (const Case& c :
         {Case{1, {0, 0, 0}, {0, 0, 0}}, Case{3, {0, 1, 0}, {6, 1, -3}}, Case{2, {0, 0, 0}, {2, 3, 0}}}) {
        Transform& t = Make("Jumper", c.start);
        const float power = 1.5f;
        // A linear ease makes the tween's progress equal to elapsed time over duration, which the
        // height formula below depends on.
        Tween tween = DOJump(t, c.end, power, c.jumps, 0.9f).SetEase(Ease::Linear);
        float previousHeight = 0;
        bool rising = true;
        int hops = 0;
        for (int frame = 1; frame <= 60 && tween.IsActive(); ++frame) {
            Frames(1);
            // Frame 27 gives 27 / 60 / 0.9 = 0.5, and frame 54 reaches 1.
            const float progress = std::min(static_cast<float>(frame) / 60 / 0.9f, 1.0f);
            // Height above the straight line from start to end.
            const float height = t.position().y - (c.start.y + (c.end.y - c.start.y) * progress);
            EXPECT_LE(height, power + 1e-4f) << c.jumps;
            EXPECT_GE(height, -1e-4f) << c.jumps;
            // A hop is counted on the first falling frame after a rise, so the previous height is
            // its highest sample. That sample may miss the true top by part of a frame, hence the
            // 90 percent.
            if (rising && height < previousHeight) {
                ++hops;
                EXPECT_GT(previousHeight, power * 0.9f) << c.jumps;
            }
            rising = height >= previousHeight;
            previousHeight = height;
        }
        EXPECT_EQ(hops, c.jumps);
        EXPECT_EQ(t.position(), c.end);
    }
}

TEST_F(EffectsTest, TransformShortcutsMoveTurnAndScaleWhatTheyName) {
    Transform& parent = Make("Parent", {10, 0, 0});
    Transform& t = Engine().CreateObject("Child", &parent).transform();
    struct Case {
        const char* name;
        std::function<Tween()> make;
        std::function<bool()> done;
    };
    // The cases run in order on one transform, so an expected position includes what earlier cases
    // left behind. World x 11 gives local x 1 under the parent at 10, and z is still 4 from the
    // local move.
    const Case cases[] = {
        {"world move",
         [&] {
             return DOMove(t, {12, 1, 0}, 0.5f);
         },
         [&] {
             return Approximately(t.localPosition(), {2, 1, 0});
         }},
        {"local move",
         [&] {
             return DOLocalMove(t, {0, 0, 4}, 0.5f);
         },
         [&] {
             return t.localPosition() == Vector3{0, 0, 4};
         }},
        {"world x", [&] { return DOMoveX(t, 11, 0.5f); },
         [&] {
             return Approximately(t.localPosition(), {1, 0, 4});
         }},
        {"local y and z side by side",
         [&] {
             // Two tweens move the same position at once, so each may write its own axis alone.
             // Only the second is returned, but both last 0.5 s and end together.
             DOLocalMoveZ(t, -1, 0.5f);
             return DOLocalMoveY(t, 2, 0.5f);
         },
         [&] {
             return t.localPosition() == Vector3{1, 2, -1};
         }},
        {"world y and z",
         [&] {
             DOMoveZ(t, 3, 0.5f);
             return DOMoveY(t, -2, 0.5f);
         },
         [&] {
             return Approximately(t.position(), {11, -2, 3});
         }},
        {"local x", [&] { return DOLocalMoveX(t, 0, 0.5f); },
         [&] {
             return Approximately(t.localPosition(), {0, -2, 3});
         }},
        {"euler turn the short way",
         [&] {
             return DORotate(t, {0, 270, 0}, 0.5f);
         },
         [&] { return Approximately(t.rotation(), Quaternion::Euler(0, -90, 0)); }},
        {"local euler turn",
         [&] {
             return DOLocalRotate(t, {45, 0, 0}, 0.5f);
         },
         [&] { return Approximately(t.localRotation(), Quaternion::Euler(45, 0, 0)); }},
        {"local quaternion turn", [&] { return DOLocalRotateQuaternion(t, Quaternion::Euler(0, 0, 30), 0.5f); },
         [&] { return Approximately(t.localRotation(), Quaternion::Euler(0, 0, 30)); }},
        {"scale by vector",
         [&] {
             return DOScale(t, Vector3{1, 2, 3}, 0.5f);
         },
         [&] {
             return t.localScale() == Vector3{1, 2, 3};
         }},
    };
    for (const Case& c : cases) {
        Tween tween = c.make();
        // One frame more than the 30 that half a second takes, so rounding in the summed time
        // cannot leave the tween unfinished.
        Frames(31);
        EXPECT_FALSE(tween.IsActive()) << c.name;
        EXPECT_TRUE(c.done()) << c.name << ": " << t.localPosition() << " " << t.localRotation();
    }
}

TEST_F(EffectsTest, AnEulerTurnTakesTheShorterWayRound) {
    Transform& t = Make("T");
    t.SetEulerAngles({0, 350, 0});
    // From 350 to 10 the short way is 20 degrees through 0, so half time is the identity rotation.
    // The long way round would be at 180.
    DORotate(t, {0, 10, 0}, 1).SetEase(Ease::Linear);
    Advance(0.5f);
    EXPECT_TRUE(Approximately(t.rotation(), Quaternion::identity())) << t.eulerAngles();
}

TEST_F(EffectsTest, ColourAndOpacityTweensBelongToTheirComponent) {
    GameObject& object = Engine().CreateObject("Panel");
    Swatch& swatch = object.AddComponent<Swatch>();
    Group& group = object.AddComponent<Group>();
    swatch.value = Color{1, 1, 1, 1};
    DOColor(swatch, Color{0, 0, 1, 0.5f}, 1).SetEase(Ease::Linear);
    DOFade(group, 0, 1).SetEase(Ease::Linear);
    Advance(0.5f);
    // Halfway from white to the target, red and green are at 0.5 and alpha is midway between 1 and
    // 0.5, at 0.75.
    EXPECT_TRUE(Approximately(swatch.value, Color{0.5f, 0.5f, 1, 0.75f}));
    EXPECT_EQ(group.opacity, 0.5f);
    EXPECT_TRUE(Tweens::IsTweening(swatch));
    // Both components sit on one object, yet the kill ends one tween: the target is the component,
    // so the group's fade goes on.
    EXPECT_EQ(Tweens::Kill(swatch), 1);
    EXPECT_TRUE(Tweens::IsTweening(group));
    // A fade of a colour changes its alpha only and leaves the colour channels to others.
    DOFade(swatch, 0, 0.5f).SetEase(Ease::Linear);
    Advance(0.25f);
    // Written in the middle of the fade. A tween that stored and rewrote the whole colour would
    // put red back to 0.5.
    swatch.value.r = 0.25f;
    Advance(0.25f);
    // Green keeps the 0.5 at which the killed tween left it, and only alpha has reached the fade's
    // end.
    EXPECT_EQ(swatch.value, (Color{0.25f, 0.5f, 1, 0}));
    EXPECT_EQ(group.opacity, 0);
}

}  // namespace
