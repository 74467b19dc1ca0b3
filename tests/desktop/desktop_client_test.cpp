// The desktop client in a window on SDL's offscreen driver (no display): what the screenshots
// show, and the mouse and keys reaching the game as a finger would. Input goes in as SDL events,
// the way a window system delivers it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "app/desktop/desktop_app.h"
#include "app/desktop/palette.h"
#include "autopilot/autopilot.h"
#include "engine_fixture.h"
#include "levels/app_scenes.h"
#include "managers/game/game_manager.h"
#include "platform/camera/camera.h"
#include "platform/camera/screen.h"
#include "platform/core/files.h"
#include "platform/joystick/floating_joystick.h"
#include "platform/level/kinds.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/rendering/renderer.h"
#include "platform/shapes/shapes.h"
#include "platform/ui/ui.h"
#include "player/camera_controller.h"
#include "player/player_controller.h"
#include "shop/coin_ui.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

// One step of game time: 60 frames make a second, so the frame counts below can be read as
// durations.
constexpr float kFrame = 1.0f / 60.0f;

// The app's own first scene and loading scene, and one level: a 40 m ground, the camera rig, the
// character made from the player templates and the money counter.
void RegisterPlayground(engine::Engine& engine) {
    // Main lists "level-1" first: a new player plays it.
    Levels::GameKinds(engine);
    // A scene that fails to register is recorded as a failure without stopping, so the remaining
    // scenes are still set up.
    for (const char* scene : {"Main", "LoadScene"})
        if (auto error = Levels::RegisterLevel(engine, *Levels::BuiltInLevel(scene))) ADD_FAILURE() << error->What();
    engine.RegisterScene("level-1", [](engine::Engine& e, engine::Scene&) {
        auto& ground = e.CreateObject("Playground Ground");
        ground.AddComponent<engine::Renderer>(engine::PrimitiveType::Plane);
        // A plane is 10 units wide at scale 1, so a scale of 4 gives the 40 m.
        ground.transform().SetLocalScale({4, 1, 4});
        ground.AddComponent<engine::NavMeshSurface>();
        engine::level::Kinds& kinds = Levels::GameKinds(e);
        // The character is made before the rig, because the camera controller is given its
        // transform to follow.
        auto& character = e.Instantiate(kinds.SharedTemplate("Player"));
        auto& rig = e.Instantiate(kinds.MakeTemplate("CameraRig"));
        rig.GetComponent<Players::CameraController>()->Player = character.transform();
        kinds.FindTemplate("CoinUI")->build(e, e.CreateObject("CoinUI"));
        e.CreateObject("LevelInfo").AddComponent<Managers::LevelInfo>();
    });
}

// Same hue, whatever the light: the share of each channel in the sum.
bool LooksLike(Color pixel, Color expected, float tolerance = 0.04f) {
    // Dividing by the sum cancels brightness: {0.45, 0.05, 0.05} matches {0.9, 0.1, 0.1}, as both
    // have shares of about 0.82, 0.09 and 0.09. The expected colour must not be black, since its
    // sum is a divisor. A pixel too dark to judge counts as no match, so a negative check also
    // passes on a dark one.
    const float sum = pixel.r + pixel.g + pixel.b, expectedSum = expected.r + expected.g + expected.b;
    if (sum < 0.3f) return false;  // too dark to tell
    return std::fabs(pixel.r / sum - expected.r / expectedSum) < tolerance &&
           std::fabs(pixel.g / sum - expected.g / expectedSum) < tolerance &&
           std::fabs(pixel.b / sum - expected.b / expectedSum) < tolerance;
}

Color KindColor(std::string_view name) {
    for (const Desktop::Kind* kind : Desktop::AllKinds())
        if (kind->name == name) return kind->color;
    // An unknown name fails the test but still returns a colour, so the caller's comparison goes
    // on with a default one.
    ADD_FAILURE() << "no kind " << name;
    return {};
}

// Pixels of a window rectangle that stand out from a dark outline as text does: light ones.
int LightPixels(const Desktop::FrameImage& shot, engine::Rect windowRect) {
    int count = 0;
    // Bounds are cut to whole pixels and the far edges are left out: x from 10.7 to 20.2 reads
    // columns 10 to 19. Nothing is clipped to the image, so the rectangle should lie inside it.
    for (int y = static_cast<int>(windowRect.y); y < static_cast<int>(windowRect.yMax()); ++y)
        for (int x = static_cast<int>(windowRect.x); x < static_cast<int>(windowRect.xMax()); ++x) {
            const Color p = shot.At(x, y);
            // Testing the smallest channel lets only near-white pixels count; a strong yellow or
            // red has a low channel and adds nothing.
            count += std::min({p.r, p.g, p.b}) > 0.9f;
        }
    return count;
}

// The client in a window; tests open it on the level they need.
class DesktopClient : public ::testing::Test {
protected:
    void Open(Desktop::ClientOptions options, Desktop::DesktopApp::SceneSetup setup = {}) {
        // This has to be set before the app is constructed and starts SDL's video. The last
        // argument 0 keeps a driver already chosen in the environment, for example to watch the
        // tests in a real window.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // Saved data goes to the test's own temporary folder, so a balance or tutorial step stored
        // by one test cannot reach another.
        options.dataPath = _folder.path();
        _app = std::make_unique<Desktop::DesktopApp>(options, std::move(setup));
    }

    Desktop::DesktopApp& App() { return *_app; }
    Managers::GameManager* Game() { return Managers::GameManager::Instance.get(); }
    // A missing game manager simply means "not in that state", which lets the tests poll from the
    // first frame on.
    bool InState(Managers::GameStates state) { return Game() && Game()->GameState() == state; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) App().Frame(kFrame);
    }
    // Frames until the state shows, at most `limit`; true when it did.
    bool FramesUntil(Managers::GameStates state, int limit = 240) {
        // The state is checked before each frame, so no frame is spent if it already holds. The
        // default limit of 240 frames is 4 s of game time.
        for (int i = 0; i < limit && !InState(state); ++i) App().Frame(kFrame);
        return InState(state);
    }

    // Where a game point shows in the window.
    Vector2 Window(Vector2 game) { return App().ToWindow(game); }
    // Two conversions in turn: the main camera projects the world point to the game's screen, then
    // Window maps that to window pixels. The depth is dropped.
    Vector2 WindowOfWorld(Vector3 world) {
        const Vector3 screen = engine::Camera::main()->WorldToScreenPoint(world);
        return Window({screen.x, screen.y});
    }
    // Gives game-screen coordinates, not window ones. The object must exist and have a
    // RectTransform with a screen rectangle, because each step is dereferenced directly.
    engine::Rect RectOf(std::string_view object) {
        return *App().engine().Find(object)->GetComponent<engine::RectTransform>()->screenRect();
    }
    engine::Rect StartButtonRect() { return RectOf(Levels::StartButtonName); }
    // A game rectangle's place in the window.
    engine::Rect WindowRect(engine::Rect game) {
        // Game y grows upwards and window y downwards, so the window's top left corner comes from
        // the game's yMax. Using y there would give a negative height, and LightPixels would then
        // count nothing.
        const Vector2 topLeft = Window({game.x, game.yMax()}), bottomRight = Window({game.xMax(), game.y});
        return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    }
    Color PixelAt(const Desktop::FrameImage& shot, Vector2 window) {
        return shot.At(static_cast<int>(window.x), static_cast<int>(window.y));
    }

    // SDL copies the event into its queue, so passing the address of a parameter is enough. The
    // event takes effect when a later frame reads the queue. A failed assertion here leaves only
    // this helper; the test itself carries on.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static void Mouse(Uint32 type, Vector2 at) {
        // The event is a union, so only the part that belongs to the type is filled in, after
        // zeroing the whole.
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(at.x);
            e.motion.y = static_cast<int>(at.y);
            // Marks the left button as held during the motion, as a window system does in a drag.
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
        // Only the key code is set. The repeat count stays 0, so each event reads as a fresh press
        // and not as a key held down.
        e.key.keysym.sym = key;
        Push(e);
    }
    void Click(Vector2 windowPoint) {
        // Press and release are sent in separate frames, so the game sees the finger down for one
        // frame before it lifts.
        Mouse(SDL_MOUSEBUTTONDOWN, windowPoint);
        Frames(1);
        Mouse(SDL_MOUSEBUTTONUP, windowPoint);
        Frames(1);
    }
    void EnterPlay() {
        // The assertions end this helper only, so after a failure the calling test still runs on.
        ASSERT_TRUE(FramesUntil(Managers::GameStates::MENU));
        Frames(5);
        Click(Window(StartButtonRect().center()));
        ASSERT_TRUE(FramesUntil(Managers::GameStates::GAME, 30));
    }
    // Needs a game manager with a player, so the tests call it once play has begun.
    engine::Transform& Character() { return Game()->player->transform(); }

private:
    // Declared before the app so that it is destroyed after it: the app can still write to the
    // folder while shutting down.
    testing_support::TempFolder _folder;
    std::unique_ptr<Desktop::DesktopApp> _app;
};

// On the playground level, played by hand.
class DesktopClientTest : public DesktopClient {
protected:
    // The base class opens no window itself. Each test gets a new fixture, and with it a new app,
    // store and folder.
    DesktopClientTest() { Open({}, RegisterPlayground); }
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
    // Game y grows upwards, so subtracting 40 from the button's lower edge gives a point beneath
    // it.
    const Vector2 below = Window({rect.center().x, rect.y - 40});
    EXPECT_TRUE(LooksLike(shot.At(static_cast<int>(below.x), static_cast<int>(below.y)), KindColor("ground")));
}

TEST_F(DesktopClientTest, AClickOnTheStartButtonEntersPlay) {
    ASSERT_TRUE(FramesUntil(Managers::GameStates::MENU));
    Frames(5);
    Click(Window({StartButtonRect().x - 60, StartButtonRect().center().y}));  // beside it: nothing happens
    // A few more frames give a wrongly accepted click time to change the state before the check.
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
    // Window y grows downwards, so the drag from 700 to 600 is an upward one.
    Mouse(SDL_MOUSEMOTION, {thumb.x, thumb.y - 100});  // up the screen: away from the camera
    Frames(60);
    const Desktop::FrameImage dragging = App().Capture();
    const auto* joystick = App().engine().FindObjectOfType<engine::FloatingJoystick>();
    ASSERT_TRUE(joystick && joystick->IsHeld());
    // The handle's place is worked out while the button is still down, since releasing it ends the
    // touch this position belongs to.
    const Vector2 handle = Window(joystick->CenterPosition() + joystick->HandleLocalPosition());
    Mouse(SDL_MOUSEBUTTONUP, {thumb.x, thumb.y - 100});
    Frames(2);
    // Position and picture are both taken after the release, with no frame in between, so the
    // projected points match what the picture shows.
    const Vector3 walked = Character().position();
    EXPECT_GT(walked.z - start.z, 1.0f);

    const Desktop::FrameImage shot = App().Capture();
    // Aims 1 above the character's position, at the body and not at the feet.
    const Vector2 body = WindowOfWorld(walked + Vector3{0, 1, 0});
    EXPECT_TRUE(LooksLike(shot.At(static_cast<int>(body.x), static_cast<int>(body.y)), KindColor("character")));
    const Vector2 ground = WindowOfWorld(walked + Vector3{2.5f, 0, 3});
    EXPECT_TRUE(LooksLike(shot.At(static_cast<int>(ground.x), static_cast<int>(ground.y)), KindColor("ground")));
    // While the finger was down, the joystick showed where it went down, its handle towards the drag.
    EXPECT_NEAR(Window(joystick->CenterPosition()).y, thumb.y, 1);
    // Smaller y is higher in the window: with the thumb at 700, the handle must be above 680.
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
    // Two keys at a right angle give a direction of length 1, not 1.41, so each axis reads about
    // 0.707.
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

TEST_F(DesktopClientTest, EscapePausesAndWritesTheStoreF1ShowsTheOverlayAndClosingQuits) {
    ASSERT_TRUE(FramesUntil(Managers::GameStates::MENU));
    const std::filesystem::path store =
        std::filesystem::path(App().engine().settings().persistentDataPath) / "prefs.json";
    // With the old file gone, finding the key later proves that pausing wrote it.
    std::filesystem::remove(store);
    App().engine().store().SetInt("TutorialStep", 2);
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Frames(1);
    EXPECT_TRUE(App().paused());
    // A file that cannot be read becomes an empty string, so the check fails plainly instead of
    // throwing.
    EXPECT_NE(engine::Files::ReadAllText(store.string()).value_or("").find("TutorialStep"), std::string::npos);
    // The count is read once the pause holds. The app goes on running frames, but the engine's own
    // count must stand still.
    const auto frame = App().engine().time().frameCount;
    Frames(3);
    EXPECT_EQ(App().engine().time().frameCount, frame) << "no logic runs while paused";
    // The key is released before the second press, so that press counts as a new one and ends the
    // pause.
    Key(SDL_KEYUP, SDLK_ESCAPE);
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Frames(1);
    EXPECT_FALSE(App().paused());
    Key(SDL_KEYDOWN, SDLK_F1);
    Frames(1);
    EXPECT_TRUE(App().overlayShown());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Frames(1);
    EXPECT_TRUE(App().closed());
    EXPECT_TRUE(App().engine().quitRequested());
}

TEST_F(DesktopClientTest, TheMoneyCounterShowsItsCoinAndTheBalanceAsItChanges) {
    EnterPlay();
    const engine::Rect label = WindowRect(RectOf("TotalCoinText"));
    const Desktop::FrameImage none = App().Capture();
    EXPECT_TRUE(LooksLike(PixelAt(none, WindowRect(RectOf("CoinIcon")).center()), Color(0.98f, 0.78f, 0.15f)))
        << "the coin sprite is drawn as a gold coin";
    // The ink of a single digit is the yardstick for the longer balance below.
    const int oneDigit = LightPixels(none, label);
    EXPECT_GT(oneDigit, 10) << "the balance 0 is written";

    // Written straight to the store, so the test also shows that the counter picks up a change
    // within one frame.
    App().engine().store().SetFloat(CoinUI::kBalanceKey, 12345);
    Frames(1);
    const Desktop::FrameImage rich = App().Capture();
    // Five digits would give roughly five times the ink; asking for three leaves room for thin
    // ones such as 1.
    EXPECT_GT(LightPixels(rich, label), 3 * oneDigit) << "five digits take more ink than one";
    EXPECT_TRUE(LooksLike(PixelAt(rich, WindowRect(RectOf("CoinIcon")).center()), Color(0.98f, 0.78f, 0.15f)));
}

TEST_F(DesktopClientTest, TheLevelLabelShowsInPlayAndNotInTheMenu) {
    ASSERT_TRUE(FramesUntil(Managers::GameStates::MENU));
    Frames(5);
    const engine::Rect label = WindowRect(RectOf(Levels::LevelLabelName));
    // The label is wider than its rectangle: the text's line across it.
    const engine::Rect line{label.x - label.width, label.y, 3 * label.width, label.height};
    // The strip is three label widths wide with the label in its middle: a label at x 100 and 50
    // wide gives 50 to 200. It must hold no light pixel in the menu, so whatever is counted in
    // play is the label's text.
    EXPECT_EQ(LightPixels(App().Capture(), line), 0);
    Click(Window(StartButtonRect().center()));
    ASSERT_TRUE(FramesUntil(Managers::GameStates::GAME, 30));
    Frames(20);  // the screen group fades in
    EXPECT_GT(LightPixels(App().Capture(), line), 40);
}

TEST_F(DesktopClientTest, TheJoystickShowsWhereTheFingerWentDownUntilItIsLifted) {
    EnterPlay();
    const auto* joystick = App().engine().FindObjectOfType<engine::FloatingJoystick>();
    ASSERT_NE(joystick, nullptr);
    // Taking the difference of two mapped points removes any offset of the game's screen in the
    // window and leaves just the scaled length.
    const float radius = Window({joystick->radius, 0}).x - Window({0, 0}).x;
    // The reference for every comparison below. The finger never moves after going down, so the
    // character stands still and the same pixels stay comparable.
    const Desktop::FrameImage untouched = App().Capture();
    auto brightness = [](Color c) { return c.r + c.g + c.b; };
    // Two places far apart show that the joystick follows the finger and has no fixed spot.
    for (const Vector2 finger : {Vector2{140, 640}, Vector2{400, 820}}) {
        Mouse(SDL_MOUSEBUTTONDOWN, finger);
        Frames(2);
        const Desktop::FrameImage held = App().Capture();
        const Color knob = PixelAt(held, finger);
        EXPECT_GT(std::min({knob.r, knob.g, knob.b}), 0.7f) << "the handle, light, where the finger is";
        // At 0.7 of the radius the point is off the handle but still on the disc, which must
        // darken the ground by at least 15 percent.
        const Vector2 inside{finger.x + 0.7f * radius, finger.y};
        EXPECT_LT(brightness(PixelAt(held, inside)), 0.85f * brightness(PixelAt(untouched, inside)))
            << "the joystick's shaded disc around it";
        const Vector2 outside{finger.x, finger.y - 1.5f * radius};
        EXPECT_NEAR(brightness(PixelAt(held, outside)), brightness(PixelAt(untouched, outside)), 0.05f)
            << "nothing beyond its rim";
        Mouse(SDL_MOUSEBUTTONUP, finger);
        Frames(2);
        EXPECT_NEAR(brightness(PixelAt(App().Capture(), finger)), brightness(PixelAt(untouched, finger)), 0.05f)
            << "gone once the finger is lifted";
    }
}

TEST_F(DesktopClientTest, APanelsRingAndPriceShowOnTheGroundWhereTheyLie) {
    EnterPlay();
    const Vector3 spot = Character().position() + Vector3{2.5f, 0, 2};
    const Vector2 center = WindowOfWorld(spot);
    const Desktop::FrameImage bare = App().Capture();
    // With no light pixel here beforehand, those counted later belong to the price. The ring adds
    // none, since its green and blue are only 0.1.
    EXPECT_EQ(LightPixels(bare, {center.x - 40, center.y - 40, 80, 80}), 0);

    engine::GameObject& disc = App().engine().CreateObject("Disc");
    disc.transform().SetPosition(spot);
    // Turning by 90 degrees about x lays the ring flat, and its local up direction becomes world
    // +z, away from the camera.
    disc.transform().SetRotation(engine::Quaternion::Euler(90, 0, 0));
    auto& ring = disc.AddComponent<engine::Ring>();
    ring.Radius = 1;
    ring.Thickness = 0.2f;
    // The arc runs from angle 0 to half a turn, so after the rotation it covers the +z half. The
    // checks below sample the ring at +1 and -1 along z.
    ring.AngRadiansEnd = engine::Mathf::PI;  // half paid: the upper half, from its right
    ring.SetColor({0.9f, 0.1f, 0.1f, 1});
    engine::GameObject& price = App().engine().CreateObject("PriceText");
    price.transform().SetPosition(spot);
    price.AddComponent<engine::TextLabel>().SetText("250");
    Frames(1);
    const Desktop::FrameImage shot = App().Capture();
    const Color red{0.9f, 0.1f, 0.1f};
    EXPECT_TRUE(LooksLike(PixelAt(shot, WindowOfWorld(spot + Vector3{0, 0, 1})), red)) << "the paid half";
    EXPECT_FALSE(LooksLike(PixelAt(shot, WindowOfWorld(spot + Vector3{0, 0, -1})), red)) << "the unpaid half";
    EXPECT_GT(LightPixels(shot, {center.x - 40, center.y - 40, 80, 80}), 20) << "the price";
}

TEST_F(DesktopClientTest, TheGameScreenFollowsTheWindowWhenItIsResized) {
    ASSERT_TRUE(FramesUntil(Managers::GameStates::MENU));
    // Landscape: the game's screen keeps 1920 pixels of height and widens with the window.
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 500, 300);
    // The resize reaches the app as an event, so frames must run before the new size can be read.
    Frames(2);
    // The scale is 1920 / 300 = 6.4, and 500 * 6.4 = 3200.
    EXPECT_EQ(engine::Screen::width(), 3200);
    EXPECT_EQ(engine::Screen::height(), 1920);
    EXPECT_EQ(App().windowWidth(), 500);
    const Desktop::FrameImage shot = App().Capture();
    EXPECT_EQ(shot.width, 500);
    EXPECT_EQ(shot.height, 300);
    const Vector2 button = Window(StartButtonRect().center());
    EXPECT_NEAR(button.x, 250, 1) << "the menu is laid out on the new screen";
    // Clicking at the new place also checks that input is mapped with the new size, not only the
    // drawing.
    Click(button);
    EXPECT_TRUE(FramesUntil(Managers::GameStates::GAME, 30));
}

// The autopilot plays the first loop in the window, as `--autopilot` shows it.
class DesktopAutopilotTest : public DesktopClient {
protected:
    // No scene setup is passed, so the level comes from the app's own scenes and not from the
    // playground.
    DesktopAutopilotTest() {
        Desktop::ClientOptions options;
        options.level = "first-loop";
        options.autopilot = true;
        Open(options);
    }
};

TEST_F(DesktopAutopilotTest, ItStartsTheLevelAndPlaysWhileTheMouseOnlyWatches) {
    ASSERT_TRUE(FramesUntil(Managers::GameStates::MENU));
    // Pressed and released on the start button, this would begin play if the mouse were heard; the
    // state must still be MENU afterwards.
    Mouse(SDL_MOUSEBUTTONDOWN, Window(StartButtonRect().center()));  // the finger is the autopilot's
    Frames(2);
    Mouse(SDL_MOUSEBUTTONUP, Window(StartButtonRect().center()));
    Frames(2);
    EXPECT_TRUE(InState(Managers::GameStates::MENU));
    ASSERT_TRUE(FramesUntil(Managers::GameStates::GAME, 120)) << "the autopilot taps start";
    const Vector3 start = Character().position();
    Frames(240);
    ASSERT_NE(App().autopilot(), nullptr);
    EXPECT_GE(App().autopilot()->taps(), 1);
    // Measures the straight distance from the start after 4 s, so a walk that circled back would
    // not count.
    EXPECT_GT((Character().position() - start).magnitude(), 2.0f) << "it walks";

    const Desktop::FrameImage shot = App().Capture();
    // The character's colour near the projection of its position (what it carries may cover a
    // part of it), the ground around it, and the money counter's text.
    const Vector2 body = WindowOfWorld(Character().position() + Vector3{0, 0.8f, 0});
    // Samples a grid of 21 by 21 points, 3 pixels apart, and asks for more than 5 matches, so a
    // carried load may hide much of the body.
    int characterPixels = 0, groundPixels = 0;
    for (int dy = -30; dy <= 30; dy += 3)
        for (int dx = -30; dx <= 30; dx += 3)
            characterPixels += LooksLike(PixelAt(shot, {body.x + dx, body.y + dy}), KindColor("character"));
    // Reads one row 120 pixels below the body, at every tenth column across the whole window.
    for (int x = 0; x < shot.width; x += 10)
        groundPixels += LooksLike(PixelAt(shot, {static_cast<float>(x), body.y + 120}), KindColor("ground"));
    EXPECT_GT(characterPixels, 5);
    EXPECT_GT(groundPixels, 5);
    EXPECT_GT(LightPixels(shot, WindowRect(RectOf("TotalCoinText"))), 10);
}

}  // namespace
