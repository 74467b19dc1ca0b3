// The desktop client in a window on SDL's offscreen driver (no display): what the screenshots
// show, and the mouse and keys reaching the game as a finger would. Input goes in as SDL events,
// the way a window system delivers it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/desktop/desktop_app.h"
#include "app/desktop/palette.h"
#include "engine_fixture.h"
#include "levels/app_scenes.h"
#include "managers/game/game_manager.h"
#include "platform/camera/camera.h"
#include "platform/core/files.h"
#include "platform/joystick/floating_joystick.h"
#include "platform/level/kinds.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/rendering/renderer.h"
#include "platform/ui/ui.h"
#include "player/camera_controller.h"
#include "player/player_controller.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The app's own first scene and loading scene, and one level: a 40 m ground, the camera rig and
// the character made from the player templates.
void RegisterPlayground(engine::Engine& engine) {
    // Main lists "Level1" first: a new player plays it.
    Levels::GameKinds(engine);
    for (const char* scene : {"Main", "LoadScene"})
        if (auto error = Levels::RegisterLevel(engine, *Levels::BuiltInLevel(scene))) ADD_FAILURE() << error->What();
    engine.RegisterScene("Level1", [](engine::Engine& e, engine::Scene&) {
        auto& ground = e.CreateObject("Playground Ground");
        ground.AddComponent<engine::Renderer>(engine::PrimitiveType::Plane);
        ground.transform().SetLocalScale({4, 1, 4});
        ground.AddComponent<engine::NavMeshSurface>();
        engine::level::Kinds& kinds = Levels::GameKinds(e);
        auto& character = e.Instantiate(kinds.SharedTemplate("Player"));
        auto& rig = e.Instantiate(kinds.MakeTemplate("CameraRig"));
        rig.GetComponent<Players::CameraController>()->Player = character.transform();
        e.CreateObject("LevelInfo").AddComponent<Managers::LevelInfo>();
    });
}

// Same hue, whatever the light: the share of each channel in the sum.
bool LooksLike(Color pixel, Color expected, float tolerance = 0.04f) {
    const float sum = pixel.r + pixel.g + pixel.b, expectedSum = expected.r + expected.g + expected.b;
    if (sum < 0.3f) return false;  // too dark to tell
    return std::fabs(pixel.r / sum - expected.r / expectedSum) < tolerance &&
           std::fabs(pixel.g / sum - expected.g / expectedSum) < tolerance &&
           std::fabs(pixel.b / sum - expected.b / expectedSum) < tolerance;
}

Color KindColor(std::string_view name) {
    for (const Desktop::Kind* kind : Desktop::AllKinds())
        if (kind->name == name) return kind->color;
    ADD_FAILURE() << "no kind " << name;
    return {};
}

class DesktopClientTest : public ::testing::Test {
protected:
    DesktopClientTest() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Desktop::ClientOptions options;
        options.dataPath = _folder.path();
        _app = std::make_unique<Desktop::DesktopApp>(options, RegisterPlayground);
    }

    Desktop::DesktopApp& App() { return *_app; }
    Managers::GameManager* Game() { return Managers::GameManager::Instance.get(); }
    bool InState(Managers::GameStates state) { return Game() && Game()->GameState() == state; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) App().Frame(kFrame);
    }
    // Frames until the state shows, at most `limit`; true when it did.
    bool FramesUntil(Managers::GameStates state, int limit = 240) {
        for (int i = 0; i < limit && !InState(state); ++i) App().Frame(kFrame);
        return InState(state);
    }

    // Where a game point shows in the window.
    Vector2 Window(Vector2 game) { return App().ToWindow(game); }
    Vector2 WindowOfWorld(Vector3 world) {
        const Vector3 screen = engine::Camera::main()->WorldToScreenPoint(world);
        return Window({screen.x, screen.y});
    }
    engine::Rect StartButtonRect() {
        return *App().engine().Find(Levels::StartButtonName)->GetComponent<engine::RectTransform>()->screenRect();
    }

    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static void Mouse(Uint32 type, Vector2 at) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(at.x);
            e.motion.y = static_cast<int>(at.y);
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(at.x);
            e.button.y = static_cast<int>(at.y);
        }
        Push(e);
    }
    static void Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        Push(e);
    }
    void Click(Vector2 windowPoint) {
        Mouse(SDL_MOUSEBUTTONDOWN, windowPoint);
        Frames(1);
        Mouse(SDL_MOUSEBUTTONUP, windowPoint);
        Frames(1);
    }
    void EnterPlay() {
        ASSERT_TRUE(FramesUntil(Managers::GameStates::MENU));
        Frames(5);
        Click(Window(StartButtonRect().center()));
        ASSERT_TRUE(FramesUntil(Managers::GameStates::GAME, 30));
    }
    engine::Transform& Character() { return Game()->player->transform(); }

private:
    testing_support::TempFolder _folder;
    std::unique_ptr<Desktop::DesktopApp> _app;
};

TEST_F(DesktopClientTest, AfterStartUpTheMenuShowsItsStartButton) {
    ASSERT_TRUE(FramesUntil(Managers::GameStates::MENU));
    Frames(5);
    const engine::Rect rect = StartButtonRect();
    const Desktop::FrameImage shot = App().Capture();
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);
    // The button's white face, clear of its label, and the level's ground just under it.
    const Vector2 face = Window({rect.x + rect.width * 0.08f, rect.center().y});
    const Color facePixel = shot.At(static_cast<int>(face.x), static_cast<int>(face.y));
    EXPECT_GT(std::min({facePixel.r, facePixel.g, facePixel.b}), 0.95f);
    const Vector2 below = Window({rect.center().x, rect.y - 40});
    EXPECT_TRUE(LooksLike(shot.At(static_cast<int>(below.x), static_cast<int>(below.y)), KindColor("ground")));
}

TEST_F(DesktopClientTest, AClickOnTheStartButtonEntersPlay) {
    ASSERT_TRUE(FramesUntil(Managers::GameStates::MENU));
    Frames(5);
    Click(Window({StartButtonRect().x - 60, StartButtonRect().center().y}));  // beside it: nothing happens
    Frames(5);
    EXPECT_TRUE(InState(Managers::GameStates::MENU));
    Click(Window(StartButtonRect().center()));
    EXPECT_TRUE(FramesUntil(Managers::GameStates::GAME, 30));
}

TEST_F(DesktopClientTest, InPlayADragWalksTheCharacterAndTheCameraShowsItOnTheGround) {
    EnterPlay();
    const Vector3 start = Character().position();
    const Vector2 thumb{270, 700};
    Mouse(SDL_MOUSEBUTTONDOWN, thumb);
    Frames(1);
    Mouse(SDL_MOUSEMOTION, {thumb.x, thumb.y - 100});  // up the screen: away from the camera
    Frames(60);
    const Desktop::FrameImage dragging = App().Capture();
    const auto* joystick = App().engine().FindObjectOfType<engine::FloatingJoystick>();
    ASSERT_TRUE(joystick && joystick->IsHeld());
    const Vector2 handle = Window(joystick->CenterPosition() + joystick->HandleLocalPosition());
    Mouse(SDL_MOUSEBUTTONUP, {thumb.x, thumb.y - 100});
    Frames(2);
    const Vector3 walked = Character().position();
    EXPECT_GT(walked.z - start.z, 1.0f);

    const Desktop::FrameImage shot = App().Capture();
    const Vector2 body = WindowOfWorld(walked + Vector3{0, 1, 0});
    EXPECT_TRUE(LooksLike(shot.At(static_cast<int>(body.x), static_cast<int>(body.y)), KindColor("character")));
    const Vector2 ground = WindowOfWorld(walked + Vector3{2.5f, 0, 3});
    EXPECT_TRUE(LooksLike(shot.At(static_cast<int>(ground.x), static_cast<int>(ground.y)), KindColor("ground")));
    // While the finger was down, the joystick showed where it went down, its handle towards the drag.
    EXPECT_NEAR(Window(joystick->CenterPosition()).y, thumb.y, 1);
    EXPECT_LT(handle.y, thumb.y - 20);
    const Color knob = dragging.At(static_cast<int>(handle.x), static_cast<int>(handle.y));
    EXPECT_GT(std::min({knob.r, knob.g, knob.b}), 0.7f) << "the handle is drawn light over the ground";
}

TEST_F(DesktopClientTest, ArrowKeysAndWasdSteerThroughTheSameJoystick) {
    EnterPlay();
    const Vector3 start = Character().position();
    const auto* joystick = App().engine().FindObjectOfType<engine::FloatingJoystick>();
    ASSERT_NE(joystick, nullptr);
    Key(SDL_KEYDOWN, SDLK_RIGHT);
    Key(SDL_KEYDOWN, SDLK_w);
    Frames(40);
    EXPECT_NEAR(joystick->Horizontal(), std::sqrt(0.5f), 0.01f);
    EXPECT_NEAR(joystick->Vertical(), std::sqrt(0.5f), 0.01f);
    Key(SDL_KEYUP, SDLK_RIGHT);
    Key(SDL_KEYUP, SDLK_w);
    Frames(2);
    EXPECT_FALSE(joystick->IsHeld());
    const Vector3 moved = Character().position() - start;
    EXPECT_GT(moved.x, 0.5f);
    EXPECT_GT(moved.z, 0.5f);
}

TEST_F(DesktopClientTest, EscapePausesAndWritesTheStoreAndClosingQuits) {
    ASSERT_TRUE(FramesUntil(Managers::GameStates::MENU));
    const std::filesystem::path store =
        std::filesystem::path(App().engine().settings().persistentDataPath) / "prefs.json";
    std::filesystem::remove(store);
    App().engine().store().SetInt("TutorialStep", 2);
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Frames(1);
    EXPECT_TRUE(App().paused());
    EXPECT_NE(engine::Files::ReadAllText(store.string()).value_or("").find("TutorialStep"), std::string::npos);
    const auto frame = App().engine().time().frameCount;
    Frames(3);
    EXPECT_EQ(App().engine().time().frameCount, frame) << "no logic runs while paused";
    Key(SDL_KEYUP, SDLK_ESCAPE);
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Frames(1);
    EXPECT_FALSE(App().paused());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Frames(1);
    EXPECT_TRUE(App().closed());
    EXPECT_TRUE(App().engine().quitRequested());
}

}  // namespace
