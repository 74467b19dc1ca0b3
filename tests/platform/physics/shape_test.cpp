/*
 * Checks the overlap geometry on bare world shapes first, then the world bounds that colliders
 * derive from their object's transform. The first part needs no engine: each pair of shapes goes
 * through Penetrate, whose answer is the direction and distance that move the first shape out of
 * the second. The second part needs the physics fixture, because a collider gets its place, turn
 * and scale from the object it sits on. Expected values come from plain geometry, so each can be
 * worked out again by hand.
 */
#include "platform/physics/shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "physics_fixture.h"

using namespace engine;

namespace {

// Takes half extents, unlike BoxCollider::size, which is the full length: the default is a cube 2
// m wide with its faces 1 m from the centre.
WorldShape Cube(Vector3 center, float half = 1, Quaternion rotation = {}) {
    return WorldShape::Box(center, rotation, {half, half, half});
}

TEST(ShapeTest, OverlapsAndPushOutsMatchTheGeometry) {
    struct Case {
        const char* name;
        WorldShape a, b;
        std::optional<Penetration> expected;  // empty: apart
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Points from the origin through the cube's edge at (1, 1); it is also the face normal of a
    // cube turned 45 degrees about z.
    const Vector3 diagonal = Vector3{1, 1, 0}.normalized();
    // The normal points from b towards a, so swapping the pair flips it, as the two cases of a
    // capsule above a box show. Shapes that just touch count as apart. With a centre inside the
    // box, the way out to the nearest face adds to the radius: 0.2 + 0.1 = 0.3. The slanted
    // capsules run along x + y = 3, which passes the cube's edge at 3 / sqrt(2) - sqrt(2) = 0.707
    // m, so a radius of 0.75 reaches it and 0.65 does not.
    const Case cases[] = {
        {"spheres apart", WorldShape::Sphere({}, 1), WorldShape::Sphere({2.5f, 0, 0}, 1), {}},
        {"spheres touching", WorldShape::Sphere({}, 1), WorldShape::Sphere({2, 0, 0}, 1), {}},
        {"spheres overlapping", WorldShape::Sphere({}, 1), WorldShape::Sphere({1.5f, 0, 0}, 1),
         Penetration{{-1, 0, 0}, 0.5f}},
        {"sphere on a box face", WorldShape::Sphere({1.4f, 0, 0}, 0.5f), Cube({}), Penetration{{1, 0, 0}, 0.1f}},
        {"sphere off a box edge, bounds overlapping", WorldShape::Sphere({1.3f, 1.3f, 0}, 0.4f), Cube({}), {}},
        {"sphere on the edge of a turned box", WorldShape::Sphere({1.8f, 0, 0}, 0.5f),
         Cube({}, 1, Quaternion::Euler(0, 45, 0)), Penetration{{1, 0, 0}, 0.5f - (1.8f - std::sqrt(2.0f))}},
        {"sphere centre inside a box", WorldShape::Sphere({0.8f, 0, 0}, 0.1f), Cube({}), Penetration{{1, 0, 0}, 0.3f}},
        {"box against box", Cube({1.5f, 0, 0}), Cube({}), Penetration{{1, 0, 0}, 0.5f}},
        {"box past a turned box's face, bounds overlapping",
         Cube({1.3f, 1.3f, 0}, 0.5f),
         Cube({}, 1, Quaternion::Euler(0, 0, 45)),
         {}},
        {"box into a turned box's face", Cube({1.2f, 1.2f, 0}, 0.5f), Cube({}, 1, Quaternion::Euler(0, 0, 45)),
         Penetration{diagonal, 1 - (1.2f * 2 - 1.0f) / std::sqrt(2.0f)}},
        {"capsule lying on a box", WorldShape::Capsule({-3, 1.3f, 0}, {3, 1.3f, 0}, 0.5f), Cube({}),
         Penetration{{0, 1, 0}, 0.2f}},
        {"capsule through a box", WorldShape::Capsule({-3, 0.5f, 0}, {3, 0.5f, 0}, 0.2f), Cube({}),
         Penetration{{0, 1, 0}, 0.7f}},
        {"capsule passing a box corner, ends far", WorldShape::Capsule({3, 0, 0}, {0, 3, 0}, 0.75f), Cube({}),
         Penetration{diagonal, 0.75f - std::sqrt(0.5f)}},
        {"capsule clearing a box corner", WorldShape::Capsule({3, 0, 0}, {0, 3, 0}, 0.65f), Cube({}), {}},
        {"box under a capsule", Cube({}), WorldShape::Capsule({-3, 1.3f, 0}, {3, 1.3f, 0}, 0.5f),
         Penetration{{0, -1, 0}, 0.2f}},
        {"capsules crossing", WorldShape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.5f),
         WorldShape::Capsule({0, -1, 0.8f}, {0, 1, 0.8f}, 0.5f), Penetration{{0, 0, -1}, 0.2f}},
        {"capsules side by side",
         WorldShape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.5f),
         WorldShape::Capsule({-1, 1.1f, 0}, {1, 1.1f, 0}, 0.5f),
         {}},
        {"a shape with no number in it", WorldShape::Sphere({nan, 0, 0}, 1), Cube({}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = Penetrate(c.a, c.b);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        // Overlaps has to agree with Penetrate without a margin, touching and NaN shapes included.
        EXPECT_EQ(Overlaps(c.a, c.b), c.expected.has_value());
        if (!got) continue;
        EXPECT_TRUE(Approximately(got->normal, c.expected->normal)) << got->normal;
        EXPECT_NEAR(got->depth, c.expected->depth, 1e-4f);
        // Moving a out by the answer leaves the two just touching.
        const auto after = Penetrate(c.a.Translated(got->normal * (got->depth + 1e-3f)), c.b);
        // The extra 1 mm in the move is more than the 1e-4 allowed on the depth, so rounding
        // cannot leave a contact here.
        EXPECT_FALSE(after.has_value());
    }
}

// Within the margin a gap is reported as a negative depth: 1.005 - 0.5 - 0.5 leaves 5 mm, less
// than the 10 mm margin, so the depth is -0.005. At 1.02 the gap is 20 mm and nothing is reported.
TEST(ShapeTest, AMarginReportsNearMisses) {
    const auto near = Penetrate(WorldShape::Sphere({0, 1.005f, 0}, 0.5f), Cube({}, 0.5f), 0.01f);
    ASSERT_TRUE(near.has_value());
    EXPECT_NEAR(near->depth, -0.005f, 1e-5f);
    EXPECT_FALSE(Penetrate(WorldShape::Sphere({0, 1.02f, 0}, 0.5f), Cube({}, 0.5f), 0.01f).has_value());
}

class ColliderShapeTest : public physics_test::PhysicsTest {};

TEST_F(ColliderShapeTest, BoundsFollowTheObjectsPlacementAndScale) {
    auto& go = Engine().CreateObject("Thing");
    go.transform().SetPosition({10, 0, 0});
    go.transform().SetRotation(Quaternion::Euler(0, 90, 0));  // local +x becomes world -z
    go.transform().SetLocalScale({2, 1, 1});
    auto& box = go.AddComponent<BoxCollider>();
    // The centre is scaled, then turned, then moved: (1, 0, 0) becomes (2, 0, 0), then (0, 0, -2),
    // then (10, 0, -2). The size scales to (2, 2, 3), and the quarter turn swaps x and z to give
    // (3, 2, 2).
    box.center = {1, 0, 0};
    box.size = {1, 2, 3};
    auto& sphere = go.AddComponent<SphereCollider>();
    // A sphere stays round under uneven scale and takes the largest factor: 0.5 * 2 gives a radius
    // of 1.
    sphere.radius = 0.5f;
    auto& capsule = go.AddComponent<CapsuleCollider>();
    capsule.direction = CapsuleCollider::Direction::X;  // along world z here, 2 m scaled to 4 m
    // Scaled by the axes across the capsule, both 1 here, so the bounds are 0.5 m wide although
    // the length doubles.
    capsule.radius = 0.25f;
    auto& ball = go.AddComponent<CapsuleCollider>();
    ball.height = 0.2f;  // shorter than its diameter: a sphere
    struct Case {
        const char* name;
        const Collider& collider;
        Bounds expected;
    };
    const Case cases[] = {
        {"box", box, Bounds({10, 0, -2}, {3, 2, 2})},
        {"sphere", sphere, Bounds({10, 0, 0}, {2, 2, 2})},
        {"capsule", capsule, Bounds({10, 0, 0}, {0.5f, 0.5f, 4})},
        {"short capsule", ball, Bounds({10, 0, 0}, {2, 2, 2})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bounds b = c.collider.bounds();
        EXPECT_TRUE(Approximately(b.center, c.expected.center)) << b.center;
        EXPECT_TRUE(Approximately(b.size(), c.expected.size())) << b.size();
    }
}

}  // namespace
