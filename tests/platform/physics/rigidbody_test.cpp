/*
 * Runs bodies through whole engine steps and compares their velocity, position and rotation with
 * values worked out by hand. The scenes build on a helper that makes a body with gravity off and
 * no collider, so only what a test switches on or applies can move it. Forces and move calls are
 * stored when made and take effect in the next step, so a test has to step before it can see their
 * result. The expected numbers assume steps of 0.02 s.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics_fixture.h"

using namespace engine;

namespace {

// Clears the body's velocity and pushes it each physics step, as a joystick-driven character does.
class Pusher : public Component {
public:
    Vector3 force;
    ForceMode mode = ForceMode::Force;
    // Needs a Rigidbody on the same object, as the pointer is used unchecked. The force added here
    // has to count in the same physics step, or the first speed the test reads would be 0.
    void FixedUpdate() override {
        auto* rb = GetComponent<Rigidbody>();
        rb->velocity = Vector3::zero();
        rb->AddForce(force, mode);
    }
};

class RigidbodyTest : public physics_test::PhysicsTest {
protected:
    Rigidbody& FreeBody(const std::string& name, float mass) {
        auto& go = Engine().CreateObject(name);
        auto& rb = go.AddComponent<Rigidbody>();
        rb.useGravity = false;
        rb.SetMass(mass);
        return rb;
    }
};

TEST_F(RigidbodyTest, ForceModesChangeTheVelocityOfOneStep) {
    struct Case {
        ForceMode mode;
        float speed;  // along x after one step, for 10 units on a 2 kg body over 0.02 s
    };
    // Force and Impulse are divided by the mass, Force and Acceleration are multiplied by the
    // step: 0.1, 0.2, 5 and 10 m/s. With a mass of 1 a missing division would go unnoticed.
    const Case cases[] = {
        {ForceMode::Force, 10 * 0.02f / 2},
        {ForceMode::Acceleration, 10 * 0.02f},
        {ForceMode::Impulse, 10.0f / 2},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        RestartEngine();
        auto& rb = FreeBody("Body", 2);
        auto& pusher = rb.gameObject().AddComponent<Pusher>();
        pusher.force = {10, 0, 0};
        pusher.mode = c.mode;
        for (int step = 1; step <= 3; ++step) {
            Step();
            // The velocity is cleared every step: no momentum builds up.
            EXPECT_NEAR(rb.velocity.x, c.speed, 1e-5f);
            // The body moves by the velocity the force has just given it: the impulse case covers
            // 5 * 0.02 = 0.1 m in each step, the first included, and stands at 0.3 m after three.
            EXPECT_NEAR(rb.position().x, c.speed * 0.02f * static_cast<float>(step), 1e-5f);
        }
    }
}

TEST_F(RigidbodyTest, GravityDragAndConstraintsShapeTheMotion) {
    auto& falling = FreeBody("Falling", 1);
    falling.useGravity = true;
    auto& dragged = FreeBody("Dragged", 1);
    dragged.velocity = {10, 0, 0};
    dragged.drag = 5;
    auto& pinned = FreeBody("Pinned", 1);
    pinned.useGravity = true;
    pinned.constraints = RigidbodyConstraints::FreezePositionY;
    auto& upright = FreeBody("Upright", 1);
    upright.angularVelocity = {3, 2, 3};
    // With no angular drag the yaw is simply rate times time, about 114.6 degrees after 1 s. The 3
    // rad/s about x and z must leave no tilt.
    upright.angularDrag = 0;
    upright.constraints = RigidbodyConstraints::StayUpright;
    auto& frozen = FreeBody("Frozen", 1);
    frozen.angularVelocity = {3, 2, 3};
    frozen.constraints = RigidbodyConstraints::FreezeRotation;
    Engine().RunFor(1.0f, 0.02f);

    EXPECT_NEAR(falling.velocity.y, -9.81f, 1e-3f);
    // Drag divides the speed by 1 + 5 * 0.02 = 1.1 in each of the 50 steps, leaving about 0.085
    // m/s. A smooth decay, 10 * exp(-5), would give 0.067 and fail.
    EXPECT_NEAR(dragged.velocity.x, 10 * std::pow(1 / (1 + 5 * 0.02f), 50.0f), 1e-3f);
    EXPECT_EQ(pinned.position().y, 0.0f);
    EXPECT_NEAR(upright.transform().up().y, 1.0f, 1e-5f);
    EXPECT_NEAR(upright.transform().eulerAngles().y, 2 * Mathf::Rad2Deg, 0.01f);  // 2 rad/s for 1 s
    EXPECT_TRUE(Approximately(frozen.rotation(), Quaternion::identity())) << frozen.rotation();
}

TEST_F(RigidbodyTest, KinematicBodiesOnlyFollowMoveCalls) {
    auto& rb = FreeBody("Carried", 1);
    rb.isKinematic = true;
    rb.useGravity = true;
    rb.velocity = {5, 0, 0};
    rb.AddForce({100, 0, 0});
    Step();
    EXPECT_EQ(rb.position(), Vector3::zero());
    rb.MovePosition({1, 2, 3});
    rb.MoveRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(rb.position(), Vector3::zero());  // placed by the next step
    Step();
    EXPECT_EQ(rb.position(), (Vector3{1, 2, 3}));
    EXPECT_TRUE(Approximately(rb.rotation(), Quaternion::Euler(0, 90, 0)));
}

TEST_F(RigidbodyTest, BodiesComeToRestOnSolidGround) {
    auto& floor = Engine().CreateObject("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    // The top of the floor is at y = 0, so a ball of radius 0.5 rests with its centre at 0.5.
    floor.AddComponent<BoxCollider>().size = {20, 1, 20};
    auto& ramp = Engine().CreateObject("Ramp");  // a trigger blocks nothing
    ramp.AddComponent<BoxCollider>().isTrigger = true;
    auto& ball = FreeBody("Ball", 1);
    ball.useGravity = true;
    ball.transform().SetPosition({0, 3, 0});
    ball.gameObject().AddComponent<SphereCollider>().radius = 0.5f;
    // The fall of 2.5 m takes about 0.7 s, which leaves over a second to settle.
    Engine().RunFor(2.0f, 0.02f);
    EXPECT_NEAR(ball.position().y, 0.5f, 0.02f);
    EXPECT_NEAR(ball.velocity.y, 0.0f, 0.3f);  // at most one step of gravity
    ball.velocity = {2, 0, 0};                 // and it still slides along the ground
    Engine().RunFor(0.5f, 0.02f);
    EXPECT_NEAR(ball.position().x, 1.0f, 0.05f);
    EXPECT_NEAR(ball.position().y, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, BadValuesAreRefusedWithAWarning) {
    auto& rb = FreeBody("Body", 3);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    LogCapture log;
    rb.SetMass(0);
    rb.SetMass(nan);
    rb.AddForce({nan, 0, 0});
    rb.MovePosition({0, nan, 0});
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    EXPECT_TRUE(log.Contains("Rigidbody of Body: mass must be a positive number"));
    EXPECT_EQ(rb.mass(), 3.0f);
    Step();
    // A NaN that got through would fail here, since it equals nothing, itself included.
    EXPECT_EQ(rb.position(), Vector3::zero());
    EXPECT_EQ(rb.velocity, Vector3::zero());
}

TEST_F(RigidbodyTest, ACopyTakesTheSettingsButNotThePendingForces) {
    auto& rb = FreeBody("Body", 2);
    rb.drag = 1;
    rb.constraints = RigidbodyConstraints::FreezeRotation;
    rb.AddForce({0, 0, 50}, ForceMode::VelocityChange);
    // Copied while the force is still waiting for its step; a copy made after the step would prove
    // nothing about pending forces.
    auto& copy = *Engine().Instantiate(rb.gameObject()).GetComponent<Rigidbody>();
    EXPECT_EQ(copy.mass(), 2.0f);
    EXPECT_EQ(copy.drag, 1.0f);
    EXPECT_EQ(copy.constraints, RigidbodyConstraints::FreezeRotation);
    Step();
    EXPECT_EQ(copy.velocity, Vector3::zero());
    // The bound leaves room for drag, which takes about 1 of the 50 m/s in this step.
    EXPECT_GT(rb.velocity.z, 40.0f);
}

}  // namespace
