/*
 * Drives the character with scripted pointer input and checks speed, heading, mouse state and
 * reactions to the game's state. Input goes in through the engine, is read during a frame and
 * turns into motion on the physics step, so the tests step between an action and its check, except
 * where the effect must be immediate. Starting a level leaves it in MENU, and walking needs GAME
 * first. A second group does the same for the forward runner, which replaces the usual character
 * in its level.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/physics.h"
#include "player/player_movement.h"
#include "player_fixture.h"

using engine::Vector2;
using engine::Vector3;
using Managers::GameStates;
using MouseState = Players::PlayerController::MouseState;

namespace {

class PlayerControllerTest : public player_testing::PlayerLevelTest {
protected:
    // Ground-plane displacement of the body over `seconds` of holding the stick at `push`.
    Vector3 WalkFor(Vector2 push, float seconds) {
        // The pointer is still down when this returns, so the caller decides when to release. The
        // start is read after the press and drag frames, which keeps them out of the measured
        // distance.
        Press();
        DragBy(push);
        const Vector3 start = Body().position();
        RunSeconds(seconds);
        return Body().position() - start;
    }
};

struct WalkCase {
    float cameraYaw;
    Vector2 push;  // pixels from the touch point
    Vector3 direction;
    float facing;  // degrees
};

TEST_F(PlayerControllerTest, WalksAndTurnsRelativeToTheCamerasYaw) {
    // The components of a unit vector halfway between +x and +z, the walking direction at a camera
    // yaw of 45.
    const float h = std::sqrt(0.5f);
    // The last row shows both turns adding up: at yaw 90 the camera's forward is +x, so pulling
    // the stick down walks towards -x and faces 270.
    for (const WalkCase& c : {WalkCase{0, {0, 128}, {0, 0, 1}, 0}, WalkCase{0, {128, 0}, {1, 0, 0}, 90},
                              WalkCase{45, {0, 128}, {h, 0, h}, 45}, WalkCase{90, {0, -128}, {-1, 0, 0}, 270}}) {
        SCOPED_TRACE(testing::Message() << "camera yaw " << c.cameraYaw << ", push " << c.push.x << "," << c.push.y);
        // Each row registers the app and loads the level anew, so it needs a fresh engine.
        RestartEngine();
        StartLevel({.cameraYaw = c.cameraYaw});
        EnterGame();
        const Vector3 moved = WalkFor(c.push, 1);
        // 3 x 100 N on 1 kg for 0.02 s per step, velocity cleared each step: 6 m/s.
        EXPECT_NEAR(moved.magnitude(), 6, 0.05f);
        EXPECT_TRUE(engine::Approximately(moved.normalized(), c.direction, 1e-3f)) << moved;
        // The yaw is in 0..360, so a heading just left of 0 reads as almost 360. The wrapped
        // difference treats the two as neighbours.
        EXPECT_NEAR(std::fabs(engine::Mathf::DeltaAngle(Facing(), c.facing)), 0, 0.5f) << Facing();
    }
}

TEST_F(PlayerControllerTest, ReleasingStopsInTheNextStepAndKeepsTheFacing) {
    StartLevel();
    EnterGame();
    WalkFor({128, 0}, 0.5f);
    EXPECT_EQ(Controller().mouseState(), MouseState::Hold);
    Release();
    // The facing is read after the release, so the later comparison shows that stopping does not
    // turn the character.
    const float facing = Facing();
    Step();  // the physics step after the release
    EXPECT_EQ(Controller().mouseState(), MouseState::Off);
    EXPECT_EQ(Controller().Rb->velocity, Vector3::zero());
    const Vector3 stopped = Body().position();
    RunSeconds(0.5f);
    EXPECT_EQ(Body().position(), stopped);
    EXPECT_FLOAT_EQ(Facing(), facing);
}

TEST_F(PlayerControllerTest, HoldingWithoutPushingTurnsRightOfTheCameraWithoutMoving) {
    StartLevel({.cameraYaw = 30});
    EnterGame();
    const Vector3 moved = WalkFor({0, 0}, 1);
    EXPECT_EQ(moved, Vector3::zero());
    // A centred stick gives the same turn as a push to the right, 90 degrees from the camera's
    // yaw: 30 + 90 = 120.
    EXPECT_NEAR(Facing(), 120, 0.5f);
}

TEST_F(PlayerControllerTest, TheHarvestingSlowdownGivesThreeQuartersOfTheForce) {
    StartLevel();
    EnterGame();
    Controller().SpeedMultiplier = 0.75f;
    // The multiplier scales the force and with it the speed: 0.75 x 6 = 4.5 units in one second.
    EXPECT_NEAR(WalkFor({0, 128}, 1).magnitude(), 4.5f, 0.05f);
}

TEST_F(PlayerControllerTest, TheCharacterMovesOnlyInGame) {
    StartLevel();
    auto& joystick = Controller().Joystick->gameObject();
    EXPECT_FALSE(joystick.activeSelf());  // the level starts in MENU
    // The plus signs turn the lambdas into plain function pointers, giving the list a single type.
    // The first does nothing because the level is already in MENU, and each round ends in MENU
    // again for the next.
    for (auto leave : {+[](Managers::GameManager&) {}, +[](Managers::GameManager& g) { g.SetLevelComplete(); },
                       +[](Managers::GameManager& g) { g.SetGameOver(); }}) {
        leave(Game());
        SCOPED_TRACE(Managers::GameStateName(Game().GameState()));
        EXPECT_FALSE(joystick.activeSelf());
        EXPECT_TRUE(Controller().IsStopped);
        EXPECT_EQ(WalkFor({0, 128}, 0.5f), Vector3::zero());
        EXPECT_FALSE(Controller().Animator->GetBool("Running"));
        // The walk left the pointer down; releasing it here makes the walk in GAME start from a
        // new press.
        Release();
        EnterGame();
        EXPECT_TRUE(joystick.activeSelf());
        EXPECT_FALSE(Controller().IsStopped);
        // Half a second at 6 units a second is about 3, so 2 leaves a margin.
        EXPECT_GT(WalkFor({0, 128}, 0.5f).z, 2);
        EXPECT_TRUE(Controller().Animator->GetBool("Running"));
        EXPECT_TRUE(Controller().WalkingParticle->activeSelf());
        Release();
        // Leaving GAME mid-walk stops the character at once.
        Press();
        DragBy({0, 128});
        Step(5);
        Game().SetMenu();
        // Checked without a step in between: the state change itself has to clear the velocity,
        // not the next frame.
        EXPECT_EQ(Controller().Rb->velocity, Vector3::zero());
        const Vector3 at = Body().position();
        // The pointer is still held down and pushed during these frames, so only the state keeps
        // the character in place.
        Step(10);
        EXPECT_EQ(Body().position(), at);
        Release();
    }
}

TEST_F(PlayerControllerTest, APressAndReleaseInOneFrameHoldsUntilTheNextRelease) {
    StartLevel();
    EnterGame();
    // Both events are sent straight to the input with no frame between them, unlike the helpers,
    // which step after each one.
    Engine().input().PointerDown(player_testing::kTouch);
    Engine().input().PointerUp();
    Step();
    EXPECT_EQ(Controller().mouseState(), MouseState::Down);
    Step();
    // The release was swallowed by the press in the same frame, so the state moves on to Hold
    // although no finger is down.
    EXPECT_EQ(Controller().mouseState(), MouseState::Hold);
    const Vector3 at = Body().position();
    RunSeconds(0.5f);
    EXPECT_EQ(Body().position(), at);  // zero force
    // A new press and release, each in its own frame, is what brings the state back to Off.
    Press();
    Release();
    Step();
    EXPECT_EQ(Controller().mouseState(), MouseState::Off);
}

TEST_F(PlayerControllerTest, HidingThePlayerHidesItsModelAndAvoidanceBody) {
    StartLevel();
    // Hiding and showing take effect within the call, so no frame is stepped before the checks.
    Controller().DisablePlayer();
    EXPECT_FALSE(Controller().PlayerVisual->activeSelf());
    EXPECT_FALSE(Controller().AvoidanceController->enabled());
    Controller().EnablePlayer();
    EXPECT_TRUE(Controller().PlayerVisual->activeSelf());
    EXPECT_TRUE(Controller().AvoidanceController->enabled());
}

}  // namespace

namespace {

class RunnerTest : public player_testing::PlayerLevelTest {};

TEST_F(RunnerTest, TheRunnerRunsForwardInGameAndSwipesSidewaysWithinItsBorder) {
    // The level has no ordinary character, so the tests here look the runner up by name instead of
    // using the body helper.
    StartLevel({.withCharacter = false, .extra = [](engine::Engine& e) {
                    auto& runner = e.CreateObject("Runner");
                    runner.AddComponent<engine::CharacterController>();
                    runner.AddComponent<Players::PlayerMovement>().border = 2;
                }});
    auto& runner = Engine().Find("Runner")->transform();
    RunSeconds(0.5f);
    EXPECT_EQ(runner.position(), Vector3::zero());  // MENU: standing
    EnterGame();
    // Entering the game has already run one frame, so the distance is measured from here and not
    // from the origin.
    const float z = runner.position().z;
    RunSeconds(1);
    EXPECT_NEAR(runner.position().z - z, 12, 0.3f);
    // A long swipe to the right moves it right, never past the border.
    Press();
    // Offsets count from the touch point and not from the last position, so this is one steady
    // swipe from 0 to 1800 pixels, 200 a frame.
    for (int i = 0; i < 10; ++i) DragBy({200.0f * i, 0});
    RunSeconds(1);
    EXPECT_GT(runner.position().x, 1.5f);
    // The border is inclusive: the runner may stand exactly on 2 but not beyond it.
    EXPECT_LE(runner.position().x, 2.0f);
    Release();
    Game().SetGameOver();
    const Vector3 at = runner.position();
    RunSeconds(0.5f);
    EXPECT_EQ(runner.position(), at);
}

}  // namespace
