/*
 * Checks rotations, vectors, matrices and scalar helpers against results that can be worked out by
 * hand. The quaternion tests fix the conventions the others lean on: angles in degrees, +z as
 * forward, +y as up, and a positive yaw turning +z towards +x. Computed rotations and directions
 * are mostly compared with a tolerance, while results that must come out exactly, such as a zero
 * vector, use plain equality. The tests share no state and can run in any order.
 */
#include "platform/core/math.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Two axes are enough to pin down a rotation, since the third follows from their cross product.
struct EulerCase {
    Vector3 euler;
    Vector3 forward;  // where +z ends up
    Vector3 up;       // where +y ends up
};

TEST(Rotation, EulerAnglesTurnTheAxesAsALeftHandedEngineDoes) {
    // The cases with two angles fix the order. For {90, 90, 0} the pitch first takes +z to -y and
    // +y to +z; the yaw then leaves -y alone and takes +z to +x, which gives forward (0, -1, 0)
    // and up (1, 0, 0). Yaw before pitch would give forward (1, 0, 0) instead.
    const EulerCase cases[] = {
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},                                         // yaw right
        {{0, -90, 0}, {-1, 0, 0}, {0, 1, 0}}, {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},  // pitch down
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},                                        // roll left
        {{90, 90, 0}, {0, -1, 0}, {1, 0, 0}},                                       // z, then x, then y
        {{0, 90, 90}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        Quaternion q = Quaternion::Euler(c.euler);
        EXPECT_TRUE(Approximately(q * Vector3::forward(), c.forward))
            << c.euler << " forward " << q * Vector3::forward();
        EXPECT_TRUE(Approximately(q * Vector3::up(), c.up)) << c.euler << " up " << q * Vector3::up();
    }
}

TEST(Rotation, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 5, 180}, {45, 0, 45}, {80, 200, 10}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.eulerAngles();
        // Rotations are compared and not the angles, because different triples can describe the
        // same rotation and the one read back need not be the one put in.
        EXPECT_TRUE(Approximately(Quaternion::Euler(back), q)) << e << " -> " << back;
        for (int i = 0; i < 3; ++i) {
            // Angles read back lie in [0, 360): 360 itself has to come out as 0, and a negative
            // angle as its positive equivalent.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    // Straight down is a singular pitch: the heading still survives.
    Quaternion down = Quaternion::Euler(90, 30, 0);
    // At a pitch of 90 degrees yaw and roll turn about the same line, so a conversion has to
    // choose how to split them. Comparing the rebuilt rotation accepts any split that keeps the 30
    // degree heading.
    EXPECT_TRUE(Approximately(Quaternion::Euler(down.eulerAngles()), down));
}

TEST(Rotation, LookRotationFacesForwardWithUpKept) {
    // The direction has length √2, so this also shows that the input need not be normalised. Its x
    // and z are equal, hence the yaw of 45.
    Quaternion q = Quaternion::LookRotation({1, 0, 1}, Vector3::up());
    EXPECT_TRUE(Approximately(q * Vector3::forward(), Vector3{1, 0, 1}.normalized()));
    EXPECT_TRUE(Approximately(q * Vector3::up(), Vector3::up()));
    EXPECT_NEAR(q.yaw(), 45.0f, 1e-3f);
    // A zero direction has no heading to face, and the answer is the identity and not a quaternion
    // of NaNs.
    EXPECT_TRUE(Approximately(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity()));
    // Looking straight up still gives a rotation whose forward is up.
    EXPECT_TRUE(Approximately(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up()));
}

TEST(Rotation, YawIsTheHeadingOnTheGround) {
    // Yaw 270 is expected as -90, and the comparison goes through DeltaAngle so that either form
    // passes. The last two cases add pitch or roll, which must leave the heading as it was.
    const std::pair<Vector3, float> cases[] = {{{0, 0, 0}, 0},     {{0, 90, 0}, 90},  {{0, 180, 0}, 180},
                                               {{0, 270, 0}, -90}, {{30, 60, 0}, 60}, {{0, 45, 20}, 45}};
    for (auto [euler, yaw] : cases)
        EXPECT_NEAR(Mathf::DeltaAngle(Quaternion::Euler(euler).yaw(), yaw), 0.0f, 1e-3f) << euler;
}

TEST(Rotation, InterpolationAndStepping) {
    Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(Approximately(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(Approximately(Quaternion::Slerp(a, b, 2.0f), b));  // clamped
    // The step is in degrees: 30 of the 90 between a and b. The step of 500 below is larger than
    // what remains, so it stops at b and does not turn past it.
    EXPECT_TRUE(Approximately(Quaternion::RotateTowards(a, b, 30), Quaternion::Euler(0, 30, 0)));
    EXPECT_TRUE(Approximately(Quaternion::RotateTowards(a, b, 500), b));
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_TRUE(Approximately(Quaternion::AngleAxis(90, Vector3::up()), b));
    EXPECT_TRUE(Approximately(Quaternion::Inverse(b) * (b * Vector3{1, 2, 3}), Vector3{1, 2, 3}));
}

TEST(Vectors, NormalisingATinyVectorGivesZero) {
    // Lengths of 1e-6 and 5e-6 are treated as zero, and the result is exactly zero. Dividing by so
    // small a length would turn rounding noise into a full-length direction.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
    EXPECT_EQ(Vector3(0, 0, 0).normalized(), Vector3::zero());
    EXPECT_TRUE(Approximately(Vector3(3, 0, 4).normalized(), Vector3(0.6f, 0, 0.8f)));
    EXPECT_EQ(Vector2(0, 5e-6f).normalized(), Vector2::zero());
}

TEST(Vectors, StepsAndAngles) {
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), Vector3(3, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), Vector3(1, 0, 0));
    // Unlike the quaternion version, this step is in radians. +z to +x is a turn of π/2, so π/4
    // stops halfway. The last argument limits the change in length, and 0 keeps it at 1.
    EXPECT_TRUE(
        Approximately(Vector3::RotateTowards({0, 0, 1}, {1, 0, 0}, Mathf::PI / 4, 0), Vector3{1, 0, 1}.normalized()));
    // Ten radians are more than the turn needs, so the direction arrives at +x, while the length
    // may grow by no more than 0.5: from 2 to 2.5, not to 3.
    EXPECT_TRUE(Approximately(Vector3::RotateTowards({0, 0, 2}, {3, 0, 0}, 10, 0.5f), Vector3{2.5f, 0, 0}));
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 0, 1}), 90.0f, 1e-4f);
    // The sign agrees with yaw: turning from +z to +x about up is positive.
    EXPECT_NEAR(Vector3::SignedAngle({0, 0, 1}, {1, 0, 0}, Vector3::up()), 90.0f, 1e-4f);
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_TRUE(Approximately(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 0.5f), {1, 2, 3}));
    EXPECT_TRUE(Approximately(Vector3::Slerp({1, 0, 0}, {0, 0, 1}, 0.5f), Vector3{1, 0, 1}.normalized()));
}

TEST(Matrices, TrsAndInverseAgree) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    // Scale, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), the yaw of 90 makes it
    // (2, 0, 0), and the offset (1, 2, 3) gives (3, 2, 3).
    EXPECT_TRUE(Approximately(m.MultiplyPoint3x4({0, 0, 1}), {3, 2, 3}));
    EXPECT_TRUE(Approximately(m.inverse().MultiplyPoint3x4({3, 2, 3}), {0, 0, 1}));
    EXPECT_TRUE(Approximately((m * m.inverse()).MultiplyPoint({5, 6, 7}), {5, 6, 7}));
}

TEST(Scalars, AnglesAndClamping) {
    // The difference takes the short way across 360: from 350 to 10 is +20 and not -340, and
    // swapping the arguments flips the sign.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 4), 4);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 4), 10);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(0, 0.9f, 0.45f), 0.5f);
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
}

}  // namespace
