// A level file with the character's spawner and the camera rig, played through the app's own
// start-up: the character is made at its spawn point and walks under a scripted drag along the
// camera's yaw.

#include <gtest/gtest.h>

#include <string>

#include "player/player_spawner.h"
#include "player_fixture.h"

using engine::Vector3;

namespace {

using WalkLevelTest = player_testing::PlayerLevelTest;

TEST_F(WalkLevelTest, TheSpawnedCharacterWalksUnderADragAlongTheCamerasYawAndStopsOnRelease) {
    StartFromFile(std::string(TEST_DATA_DIR) + "/walk.json");
    ASSERT_EQ(Engine().FindObjectsOfType<Players::PlayerController>().size(), 1u);
    EXPECT_EQ(Body().position(), Vector3(2, 0, 3)) << "made at its spawn point";
    ASSERT_NE(Body().Find("Collector"), nullptr);

    // In the menu a drag moves nothing.
    Press();
    DragBy({0, 128});
    RunSeconds(0.5f);
    Release();
    EXPECT_EQ(Body().position(), Vector3(2, 0, 3));

    EnterGame();
    Press();
    DragBy({0, 128});  // stick up: the camera's forward, which looks along +x
    const Vector3 start = Body().position();
    RunSeconds(1);
    const Vector3 moved = Body().position() - start;
    EXPECT_NEAR(moved.x, 6, 0.1f) << moved;
    EXPECT_NEAR(moved.z, 0, 1e-3f) << moved;
    EXPECT_NEAR(Facing(), 90, 0.5f);

    Release();
    Step();
    const Vector3 stopped = Body().position();
    RunSeconds(2);
    EXPECT_EQ(Body().position(), stopped);
    // The camera has caught up, at its offset behind the character.
    const Vector3 camera = Engine().Find("Main Camera")->transform().position();
    EXPECT_NEAR(camera.x, stopped.x - 8, 0.05f);
    EXPECT_NEAR(camera.z, stopped.z, 0.05f);
}

}  // namespace
