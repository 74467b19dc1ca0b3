/*
 * Runs the camera scripts inside a started level and compares where they put their transforms
 * after a known number of frames. Most tests start the level, enter the game, move the character's
 * body by hand and step, since following happens during a frame and not when the body is moved.
 * The offset conversion and the preview cube are called directly and need no step. The last two
 * tests add their own objects through the level's extra hook, so that those exist when the level
 * starts.
 */
#include <gtest/gtest.h>

#include "player/camera_follow.h"
#include "player/look_camera.h"
#include "player/player_spawner.h"
#include "player_fixture.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

class CameraTest : public player_testing::PlayerLevelTest {
protected:
    Vector3 CameraAt() { return Camera().transform().position(); }
};

TEST_F(CameraTest, SnapsWhenTheLevelStartsAndFollowsOnlyInGame) {
    StartLevel();
    EXPECT_EQ(CameraAt(), Vector3(0, 10, -8));  // snapped, although the level is in MENU
    Body().SetPosition({3, 0, 0});
    // The body has moved, but the level is still in MENU, so five frames must leave the camera
    // where it snapped.
    Step(5);
    EXPECT_EQ(CameraAt(), Vector3(0, 10, -8));
    // Entering the game also steps one frame, and that is enough for the camera to reach the body
    // without Lerp.
    EnterGame();
    EXPECT_EQ(CameraAt(), Vector3(3, 10, -8));
    Body().SetPosition({5, 0, 5});
    Step();
    EXPECT_EQ(CameraAt(), Vector3(5, 10, -3));
    Game().SetGameOver();
    Body().SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(CameraAt(), Vector3(5, 10, -3));
    // The testing flag lifts the in-game condition: the state is still game over, yet the next
    // frame follows again.
    Camera().IsTesting = true;
    Step();
    EXPECT_EQ(CameraAt(), Vector3(0, 10, -8));
}

TEST_F(CameraTest, AGlideTrailsTheCharacterOnPhysicsStepsAndArrives) {
    StartLevel();
    EnterGame();
    Camera().Lerp = true;
    Camera().LerpValue = 0.25f;
    Body().SetPosition({4, 0, 0});
    Step(2);
    const float partway = CameraAt().x;
    // Covering a quarter of the 4 units in one frame would already put the camera at x = 1.
    // Staying below that after two frames shows the slower glide.
    EXPECT_GT(partway, 0);
    EXPECT_LT(partway, 1);
    RunSeconds(3);  // each frame's fresh move covers a share of what is left
    EXPECT_TRUE(engine::Approximately(CameraAt(), {4, 10, -8}, 1e-3f));
}

TEST_F(CameraTest, FollowingTheRotationTurnsTheCameraWithTheCharacter) {
    StartLevel();
    EnterGame();
    Camera().FollowRotation = true;
    Camera().RotX = 45;
    Camera().Relative = true;
    // With no height and only a distance behind, the whole offset lies on the camera's forward
    // axis, which makes the expected position easy to state.
    Camera().PosY = 0;
    Camera().PosZ = -10;
    Body().SetRotation(Quaternion::Euler(0, 90, 0));
    Step();
    EXPECT_TRUE(engine::Approximately(Camera().transform().rotation(), Quaternion::Euler(45, 90, 0)));
    // Ten units behind along the camera's own forward.
    EXPECT_TRUE(engine::Approximately(CameraAt(), Camera().transform().forward() * -10, 1e-3f));
}

TEST_F(CameraTest, OffsetsConvertBetweenWorldAndCameraAxesBothWays) {
    StartLevel();
    auto& cam = Camera();
    cam.transform().SetRotation(Quaternion::Euler(0, 90, 0));  // right = -z, forward = +x
    cam.PosX = 0, cam.PosY = 10, cam.PosZ = -8;
    // The flag names the axes to convert to, so it is set before the call, which rewrites the
    // three offsets in place. World (0, 10, -8) measured along right = -z gives 8, along up 10,
    // and along forward = +x 0.
    cam.Relative = true;
    cam.UpdateOffsetsRelatively();
    EXPECT_FLOAT_EQ(cam.PosX, 8);
    EXPECT_FLOAT_EQ(cam.PosY, 10);
    EXPECT_NEAR(cam.PosZ, 0, 1e-6f);
    // Converting back must restore the start: 8 units along right = -z is -8 on the world's z.
    cam.Relative = false;
    cam.UpdateOffsetsRelatively();
    EXPECT_NEAR(cam.PosX, 0, 1e-6f);
    EXPECT_FLOAT_EQ(cam.PosY, 10);
    EXPECT_FLOAT_EQ(cam.PosZ, -8);
    // With the world's axes only the rounding to thousandths shows; halves go to the even one.
    cam.transform().SetRotation(Quaternion::identity());
    // 1.0625 and 1.1875 are exact in binary, so they are true halves at the thousandths: 1062.5
    // goes down to 1062 and 1187.5 up to 1188. 2.00049 is 2000.49 thousandths and drops to 2.
    cam.PosX = 1.0625f, cam.PosY = 1.1875f, cam.PosZ = 2.00049f;
    cam.UpdateOffsetsRelatively();
    EXPECT_FLOAT_EQ(cam.PosX, 1.062f);
    EXPECT_FLOAT_EQ(cam.PosY, 1.188f);
    EXPECT_FLOAT_EQ(cam.PosZ, 2.0f);
}

TEST_F(CameraTest, OffsetsAndRotationsRunBackToTheirValuesAtCreation) {
    StartLevel();
    auto& cam = Camera();
    cam.PosY = 4, cam.RotX = 30;
    cam.SetPosToDefault(0.5f);
    // A little longer than the half second asked for, so the run back has ended and the values can
    // be compared as final.
    RunSeconds(0.6f);
    EXPECT_FLOAT_EQ(cam.PosY, 10);
    EXPECT_FLOAT_EQ(cam.RotX, 0);
}

TEST_F(CameraTest, ThePreviewCubeComesAndGoesWithTestCam) {
    StartLevel();
    auto& cam = Camera();
    cam.TestCam = true;
    cam.TestPosZ = 2;
    cam.TestRotY = 90;
    // The call applies the flag and the test values at once; no frame is stepped in this test.
    cam.TestCamera();
    ASSERT_NE(cam.testObject(), nullptr);
    // The preview yaw turns the camera but not its offset, which stays (0, 10, -8) in world axes
    // from the cube.
    EXPECT_TRUE(engine::Approximately(cam.transform().position(),
                                      cam.testObject()->transform().position() + Vector3(0, 10, -8)));
    EXPECT_TRUE(engine::Approximately(cam.transform().rotation(), Quaternion::Euler(0, 90, 0)));
    cam.TestCam = false;
    cam.TestCamera();
    EXPECT_EQ(cam.testObject(), nullptr);
}

TEST_F(CameraTest, CameraFollowCatchesUpPerAxisAndStopsForGoodOnGameOver) {
    StartLevel({.withCharacter = false, .extra = [](engine::Engine& e) {
                    auto& point = e.CreateObject("Spawn");
                    point.transform().SetPosition({2, 0, 2});
                    auto& spawner = *e.Instantiate(Levels::GameKinds(e).MakeTemplate("PlayerSpawner"))
                                         .GetComponent<Players::PlayerSpawner>();
                    // The spawn point is added while the level is being built, before the spawner
                    // has to make the character there.
                    spawner.spawnPoints.emplace_back(point.transform());
                    auto& follow = e.CreateObject("Follower").AddComponent<Players::CameraFollow>();
                    // This offset is subtracted from the target, unlike the camera rig's: (2, 0,
                    // 2) - (0, -5, 5) = (2, 5, -3).
                    follow.offset = {0, -5, 5};
                    // Switching the axis off affects only the later following; the first placement
                    // still sets the height to 5.
                    follow.Y = false;
                }});
    auto& follower = Engine().Find("Follower")->transform();
    EXPECT_EQ(follower.position(), Vector3(2, 5, -3));  // placed at once when the spawn is told
    // The height is changed by hand to 7 and the body rises to 3, so a follower that still tracked
    // y would show it.
    follower.SetPosition({2, 7, -3});
    Body().SetPosition({12, 3, 2});
    RunSeconds(3);
    EXPECT_NEAR(follower.position().x, 12, 1e-3f);
    EXPECT_EQ(follower.position().y, 7);  // height kept
    Game().SetGameOver();
    // Going back to GAME must not revive the follower: the body returns to the origin, but x stays
    // at 12.
    Game().SetGame();
    Body().SetPosition({0, 0, 0});
    RunSeconds(1);
    EXPECT_NEAR(follower.position().x, 12, 1e-3f);
}

TEST_F(CameraTest, LabelsFaceAlongTheViewOrFromTheCamera) {
    StartLevel({.extra = [](engine::Engine& e) {
        // This label copies the camera's rotation, so its own position plays no part; the other is
        // turned by the line between the camera and itself.
        e.CreateObject("Parallel").AddComponent<Players::LookCamera>().LookOnlyDirection = true;
        auto& towards = e.CreateObject("Towards");
        towards.transform().SetPosition({0, 10, 0});
        towards.AddComponent<Players::LookCamera>();
    }});
    Step();
    EXPECT_TRUE(engine::Approximately(Engine().Find("Parallel")->transform().rotation(), Quaternion::Euler(45, 0, 0)));
    // From (0, 10, -8) to (0, 10, 0): straight ahead, level.
    EXPECT_TRUE(engine::Approximately(Engine().Find("Towards")->transform().rotation(), Quaternion::identity()));
}

}  // namespace
