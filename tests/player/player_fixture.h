#pragma once
// A level made from the registered kinds inside the small app of the shell tests: the camera rig
// and the character at the origin (or a spawner), frames of 0.02 s (one physics step each), and
// scripted pointer input that goes through the engine's Input to the floating joystick.

#include <functional>
#include <string>

#include "engine_fixture.h"
#include "levels/app_scenes.h"
#include "levels/game_kinds.h"
#include "managers/game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/level/kinds.h"
#include "platform/level/level.h"
#include "player/camera_controller.h"
#include "player/player_controller.h"
#include "shell_fixture.h"
#include "stacks/cloth_stack_controller.h"
#include "stacks/stack_controller.h"

namespace player_testing {

inline constexpr float kFrame = 0.02f;
inline constexpr engine::Vector2 kTouch{500, 300};  // where the thumb goes down, pixels

struct LevelSetup {
    float cameraYaw = 0;
    bool withCharacter = true;
    // More of the level, after the camera rig and the character.
    std::function<void(engine::Engine&)> extra = nullptr;
};

class PlayerLevelTest : public testing_support::EngineTest {
protected:
    // Registers the app with this level and runs it until the level's menu shows.
    void StartLevel(LevelSetup setup = {}) {
        shell_testing::RegisterShell(Engine(), {.level = [setup](engine::Engine& e) {
                                         engine::level::Kinds& kinds = Levels::GameKinds(e);
                                         auto& rig = e.Instantiate(kinds.MakeTemplate("CameraRig"));
                                         rig.transform().SetRotation(engine::Quaternion::Euler(45, setup.cameraYaw, 0));
                                         if (setup.withCharacter) {
                                             auto& character = e.Instantiate(kinds.SharedTemplate("Player"));
                                             rig.GetComponent<Players::CameraController>()->Player =
                                                 character.transform();
                                         }
                                         if (setup.extra) setup.extra(e);
                                     }});
        Engine().LoadScene("Main");
        for (int i = 0; i < 40 && !InMenu(); ++i) Step();
        ASSERT_TRUE(InMenu());
    }
    // Registers the app with the level file as its only level and runs it until its menu shows
    // with the character made.
    void StartFromFile(const std::string& path) {
        engine::level::SourceResult read = engine::level::ReadSource(path);
        ASSERT_FALSE(read.error) << read.error->What();
        auto error = Levels::RegisterAppScenes(Engine(), {{read.source->name}, {*read.source}});
        ASSERT_FALSE(error) << error->What();
        Engine().LoadScene("Main");
        for (int i = 0; i < 60 && !(Managers::GameManager::Instance &&
                                    Game().GameState() == Managers::GameStates::MENU && Game().player);
             ++i)
            Step();
        ASSERT_EQ(Engine().activeScene().name(), read.source->name);
        ASSERT_TRUE(Game().player) << "the level made no character";
    }
    bool InMenu() {
        return Managers::GameManager::Instance &&
               Managers::GameManager::Instance->GameState() == Managers::GameStates::MENU &&
               Engine().activeScene().name() == "L1";
    }
    Managers::GameManager& Game() { return *Managers::GameManager::Instance; }
    void EnterGame() {
        Game().SetGame();
        Step();
    }

    Players::Player& ThePlayer() { return *Game().player; }
    Players::PlayerController& Controller() { return *ThePlayer().PlayerController; }
    StackController& Resources() { return *ThePlayer().ResourceStackController; }
    ClothStackController& Clothes() { return *ThePlayer().ClothStackController; }
    engine::Transform& Body() { return ThePlayer().transform(); }
    Players::CameraController& Camera() { return *Players::CameraController::Instance; }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine().Step(kFrame);
    }
    void RunSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

    void Press(engine::Vector2 at = kTouch) {
        Engine().input().PointerDown(at);
        Step();
    }
    // Drags to the touch point plus `offset` pixels (128 is a full push) and holds there.
    void DragBy(engine::Vector2 offset) {
        Engine().input().PointerMove(kTouch + offset);
        Step();
    }
    void Release() {
        Engine().input().PointerUp();
        Step();
    }
    // Yaw of the character's body, degrees in 0..360.
    float Facing() { return Body().eulerAngles().y; }
};

}  // namespace player_testing
