/*
 * Checks how a character controller moves through solid boxes: sliding along walls, standing on
 * ground, climbing slopes, and what it ignores or refuses. Most tests place boxes, call Move
 * directly and compare the final position and the collision flags with values worked out from the
 * box faces. The velocity test instead drives the character from a component over real frames,
 * because velocity depends on the frame time. Nothing here adds gravity by itself, so a test that
 * wants ground contact puts a downward part into the motion.
 */
#include <gtest/gtest.h>

#include <limits>

#include "physics_fixture.h"

using namespace engine;

namespace {

// Moves the controller once per frame at a steady speed. It needs a CharacterController on the
// same object.
class Walker : public Component {
public:
    Vector3 speed;  // m/s
    void Update() override { GetComponent<CharacterController>()->Move(speed * Time::deltaTime()); }
};

class CharacterControllerTest : public physics_test::PhysicsTest {
protected:
    // Standing on the ground at the origin: the capsule spans y 0..2.
    CharacterController& Character() {
        auto& go = Engine().CreateObject("Character");
        auto& cc = go.AddComponent<CharacterController>();
        cc.center = {0, 1, 0};
        return cc;
    }
    GameObject& Solid(const std::string& name, Vector3 center, Vector3 size, bool trigger = false) {
        auto& go = Engine().CreateObject(name);
        go.transform().SetPosition(center);
        auto& box = go.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return go;
    }
};

// The capsule stops half a unit short of a face: the wall at x 2, 1 thick, has its face at 1.5, so
// the end is x 1. The thin wall's face is at 2.95, so the end is 2.45, although the 10 unit move
// is far longer than the wall is thick. Pushing at an angle loses just the x part and keeps z 3.
TEST_F(CharacterControllerTest, MovesSlideAlongWallsAndStopAtThem) {
    struct Case {
        const char* name;
        Vector3 wallCenter, wallSize, motion, end;
        bool side;
    };
    const Case cases[] = {
        {"straight into a wall", {2, 1, 0}, {1, 4, 20}, {3, 0, 0}, {1, 0, 0}, true},
        {"along a wall while pushing into it", {2, 1, 0}, {1, 4, 20}, {3, 0, 3}, {1, 0, 3}, true},
        {"away from a wall", {2, 1, 0}, {1, 4, 20}, {-1, 0, 0}, {-1, 0, 0}, false},
        {"through a thin wall in one long move", {3, 1, 0}, {0.1f, 4, 20}, {10, 0, 0}, {2.45f, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartEngine();
        Solid("Wall", c.wallCenter, c.wallSize);
        auto& cc = Character();
        const CollisionFlags flags = cc.Move(c.motion);
        EXPECT_TRUE(Approximately(cc.transform().position(), c.end, 2e-3f)) << cc.transform().position();
        EXPECT_EQ(HasAny(flags, CollisionFlags::Sides), c.side);
        EXPECT_FALSE(cc.isGrounded());
    }
}

// The ground's top is at y 0, where the capsule already stands, so the downward 0.2 is stopped and
// only the x part remains.
TEST_F(CharacterControllerTest, GroundCountsWhileWalkingOnIt) {
    Solid("Ground", {0, -0.5f, 0}, {50, 1, 50});
    auto& cc = Character();
    cc.Move({1, -0.2f, 0});
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_TRUE(Approximately(cc.transform().position(), {1, 0, 0}, 2e-3f)) << cc.transform().position();
    cc.Move({1, 0, 0});  // level walking still touches the ground
    EXPECT_TRUE(cc.isGrounded());
    cc.Move({0, 1, 0});
    EXPECT_FALSE(cc.isGrounded());
}

// The moves add up to 10 units in x, so a climber gets well up the ramp. A blocked one stays near
// its foot: the top face of the 70 degree ramp meets the ground at 5 - 0.5 / sin 70 = 4.47. The
// pair with 70 degrees and two limits shows that the limit decides, not the angle alone.
TEST_F(CharacterControllerTest, FacesSteeperThanTheSlopeLimitAreWalls) {
    // Walking into a ramp with a little gravity on every move, as a runner does.
    struct Case {
        float ramp, slopeLimit;  // degrees
        bool climbs;
    };
    for (const Case& c : {Case{30, 45, true}, Case{70, 45, false}, Case{70, 80, true}, Case{50, 45, false}}) {
        SCOPED_TRACE(testing::Message() << c.ramp << " degree ramp, limit " << c.slopeLimit);
        RestartEngine();
        Solid("Ground", {0, -0.5f, 0}, {100, 1, 100});
        Solid("Ramp", {5, 0, 0}, {20, 1, 4}).transform().SetRotation(Quaternion::Euler(0, 0, c.ramp));
        auto& cc = Character();
        cc.slopeLimit = c.slopeLimit;
        for (int i = 0; i < 100; ++i) cc.Move({0.1f, -0.02f, 0});
        const Vector3 end = cc.transform().position();
        if (c.climbs) {
            EXPECT_GT(end.y, 0.5f) << end;
        } else {
            EXPECT_NEAR(end.y, 0.0f, 0.02f) << end;
            EXPECT_LT(end.x, 4.5f) << end;
            // The flags are those of the last move, which met the ramp as a wall and the ground as
            // floor at once.
            EXPECT_TRUE(HasAny(cc.collisionFlags(), CollisionFlags::Sides));
            EXPECT_TRUE(cc.isGrounded());
        }
    }
}

// The zone, the child's box and the box on the character itself all lie in the way, so reaching
// exactly x 4 shows that none of them stopped it.
TEST_F(CharacterControllerTest, TriggersAndTheCharactersOwnCollidersAreNotInTheWay) {
    Solid("Zone", {2, 1, 0}, {1, 4, 20}, true);
    auto& cc = Character();
    auto& shield = Engine().CreateObject("Shield", &cc.transform());
    shield.transform().SetLocalPosition({1, 1, 0});
    shield.AddComponent<BoxCollider>();
    cc.gameObject().AddComponent<BoxCollider>();
    cc.Move({4, 0, 0});
    EXPECT_TRUE(Approximately(cc.transform().position(), {4, 0, 0}));
}

TEST_F(CharacterControllerTest, VelocityIsTheLastMoveOverItsFrameTime) {
    auto& cc = Character();
    auto& walker = cc.gameObject().AddComponent<Walker>();
    walker.speed = {3, 0, 0};
    Frames(30);
    EXPECT_TRUE(Approximately(cc.velocity(), {3, 0, 0}, 1e-3f)) << cc.velocity();
    EXPECT_NEAR(cc.transform().position().x, 3 * 30 / 60.0f, 1e-3f);
}

// Each bad move must give one warning and leave the position untouched; a NaN let through would
// stay in the transform and spoil every later move.
TEST_F(CharacterControllerTest, BadMovesAreRefusedWithAWarning) {
    auto& cc = Character();
    LogCapture log;
    cc.Move({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    cc.SetEnabled(false);
    cc.Move({1, 0, 0});
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("CharacterController of Character: Move ignored a motion that is not finite"));
    EXPECT_EQ(cc.transform().position(), Vector3::zero());
}

}  // namespace
