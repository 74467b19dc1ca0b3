// The level props on a small level: a turn platform met by forward runners, an object sliding
// backward during play, and zones that switch the game state when the character touches them.

#include <gtest/gtest.h>

#include "factory_fixture.h"
#include "levels/game_kinds.h"
#include "platform/physics/character_controller.h"
#include "player/player_movement.h"
#include "props/platform_movement.h"
#include "props/set_state_when_player_touch.h"
#include "props/turn_platform.h"

namespace {

using engine::GameObject;
using engine::Handle;
using engine::Vector3;
using Managers::GameStates;

// The helpers take the engine as an argument because they run inside the setup callback, while the
// level is still being built. Handles filled there by reference are read by the test body
// afterwards.
class PropsTest : public factory_testing::FactoryLevelTest {
protected:
    // A forward runner at `at`, facing +z, running at 6 m/s in play.
    static Players::PlayerMovement& AddRunner(engine::Engine& e, Vector3 at) {
        GameObject& runner = e.CreateObject("Runner");
        runner.transform().SetPosition(at);
        runner.AddComponent<engine::CharacterController>();
        auto& movement = runner.AddComponent<Players::PlayerMovement>();
        // Only the forward speed is set here. The sideways speed keeps its default, which the turn
        // test expects to find restored as 2.
        movement.forwartSpeed = 6;
        return movement;
    }
    static GameObject& Kind(engine::Engine& e, const char* kind, Vector3 at) {
        // Each call makes its own template and returns the placed copy, so a test can change one
        // object's fields without touching another's.
        GameObject& go = e.Instantiate(Levels::GameKinds(e).MakeTemplate(kind));
        go.transform().SetPosition(at);
        return go;
    }
};

TEST_F(PropsTest, ATurnPlatformTurnsOnceCarryingItsObjectAndHandsTheRunnerItsSpeedBack) {
    Handle<Players::PlayerMovement> runner, next;
    Handle<TurnPlatform> platform;
    Handle<GameObject> road, track;
    StartFactory([&](engine::Engine& e) {
        runner = AddRunner(e, {10, 0, 0});
        // It starts 26 m before the platform's centre, over four seconds at 6 m/s, so the turn is
        // long finished when it arrives.
        next = AddRunner(e, {10, 0, -20});  // meets the platform after its turn
        track = e.CreateObject("Track");
        road = e.CreateObject("Road");
        road->transform().SetPosition({10, 0, 12});
        GameObject& go = Kind(e, "TurnPlatform", {10, 0, 6});
        // Starting under a parent gives the later null check meaning: the platform must have
        // detached itself from the track.
        go.transform().SetParent(&track->transform(), true);
        platform = go.GetComponent<TurnPlatform>();
        platform->turnLeft = true;
        platform->objToTurn = road;
    });
    // Stops at the first frame the platform counts as used, so the checks below see the runner
    // held still with the turn under way. The cap keeps a missed contact from looping forever.
    for (int i = 0; i < 200 && !platform->Used(); ++i) Step();
    ASSERT_TRUE(platform->Used());
    EXPECT_EQ(runner->forwartSpeed, 0);
    EXPECT_EQ(runner->horizontalSpeed, 0);
    EXPECT_EQ(road->transform().parent(), &platform->transform());
    EXPECT_EQ(platform->transform().parent(), nullptr);

    RunSeconds(1);
    EXPECT_NEAR(platform->GetRotation(), 90, 0.01f);
    EXPECT_NEAR(road->transform().eulerAngles().y, 90, 0.01f) << "carried along";
    EXPECT_EQ(runner->forwartSpeed, 6);
    EXPECT_EQ(runner->horizontalSpeed, 2);
    // The parenting has swapped round: during the turn the road hung from the platform, and now
    // the platform hangs from the road, which is left without a parent.
    EXPECT_EQ(platform->transform().parent(), &road->transform());
    EXPECT_EQ(road->transform().parent(), nullptr);

    // A second touch, by the next runner, changes nothing.
    RunSeconds(3.5f);
    // Had the platform caught this runner too, it would have been stopped near the centre instead
    // of being over 1 m past it.
    EXPECT_GT(next->transform().position().z, platform->transform().position().z + 1) << "it ran on through";
    EXPECT_EQ(next->forwartSpeed, 6);
    EXPECT_NEAR(platform->GetRotation(), 90, 0.01f);
}

TEST_F(PropsTest, ASlidingObjectMovesBackwardAlongItsFacingOnlyDuringPlay) {
    Handle<GameObject> slider;
    StartLevel({.extra = [&](engine::Engine& e) {
        slider = e.CreateObject("Slider");
        slider->transform().SetPosition({0, 0, 20});
        slider->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));  // facing +x
        slider->AddComponent<PlatformMovement>();                              // 5 m/s
    }});
    Step(30);
    EXPECT_EQ(slider->transform().position(), Vector3(0, 0, 20)) << "not in the menu";
    EnterGame();
    const Vector3 start = slider->transform().position();
    RunSeconds(1);
    // Facing +x, backward is -x, so one second at 5 m/s gives -5. The tolerance of 0.15 m equals
    // 0.03 s of travel.
    EXPECT_NEAR(slider->transform().position().x - start.x, -5, 0.15f);
    // An unchanged z shows that the slide follows the object's own facing and not the world's z
    // axis.
    EXPECT_NEAR(slider->transform().position().z, 20, 1e-3f);
}

TEST_F(PropsTest, AStateZoneSwitchesTheGameWhenTheCharacterTouchesItDuringPlayOnly) {
    Handle<SetStateWhenPlayerTouch> finish, late;
    StartFactory([&](engine::Engine& e) {
        finish = Kind(e, "StateZone", {0, 0, 5}).GetComponent<SetStateWhenPlayerTouch>();
        finish->state = GameStates::LEVELCOMPLETE;
        late = Kind(e, "StateZone", {0, 0, 5}).GetComponent<SetStateWhenPlayerTouch>();
        late->state = GameStates::GAMEOVER;
        // Both zones share one spot, so the second stays off until the first has ended play;
        // otherwise either could switch the state.
        late->gameObject().SetActive(false);
    });
    Press();
    DragBy({0, 128});
    // The drag is held while frames run, and the loop ends as soon as the state leaves GAME or
    // after 300 frames.
    for (int i = 0; i < 300 && Game().GameState() == GameStates::GAME; ++i) Step();
    Release();
    EXPECT_EQ(Game().GameState(), GameStates::LEVELCOMPLETE);

    // A zone that meets the character while the level-complete screen is up changes nothing.
    late->gameObject().SetActive(true);
    // The character is still where the first zone stopped play, so the new zone meets it at once.
    // Reacting would turn the state into GAMEOVER.
    Step(5);
    EXPECT_EQ(Game().GameState(), GameStates::LEVELCOMPLETE);
}

}  // namespace
