#pragma once
// The game in a window: SDL2 for the window, input and timing, OpenGL 3.3 core for the level,
// Dear ImGui for the screens and the developer overlay. Each frame reads the window's events
// into the engine's input, runs the game's logic, draws the level through the game's main camera
// and paints the screens on top.
//
// The game sees a portrait phone's screen: the window scaled up until 1080 x 1920 game pixels
// fit in it (a 540 x 960 window is a 1080 x 1920 screen), with the window's shape; it follows the
// window when that is resized. Escape pauses and resumes (the application-pause notification,
// which writes the store); closing the window quits the game (the quit notification) and ends.
// With the autopilot on, it has the finger: it taps the screens' controls and steers before each
// frame's logic as in a headless run, and the mouse, touches and steering keys only watch.

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/desktop/client_options.h"
#include "app/desktop/input_bridge.h"
#include "app/desktop/scene_shapes.h"
#include "app/desktop/screen_items.h"
#include "platform/core/engine.h"

namespace Autopilot {
class Autopilot;
}

namespace Desktop {

class GlRenderer;
class ScreenPainter;

// One frame as drawn: `width` x `height` RGBA pixels, rows from the top.
struct FrameImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    engine::Color At(int x, int y) const;  // window pixels from the top-left corner
    // False after printing why on standard error.
    bool WritePng(const std::string& path) const;
};

// Times of the last frame, milliseconds of real time.
struct FrameTimes {
    double logic = 0;  // the engine's step
    double draw = 0;   // shapes, screens and the overlay, into the back buffer
    double fps = 0;    // frames per second, smoothed
};

// A level that cannot be played (the level loader's message).
struct BadLevel : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class DesktopApp {
public:
    // Registers the game's scenes on the engine (the app's scenes by default).
    using SceneSetup = std::function<void(engine::Engine&)>;

    // Opens the window and starts the game from the first scene. Throws BadLevel for a level
    // that cannot be played, std::runtime_error naming what else could not be had (a window, an
    // OpenGL 3.3 context).
    explicit DesktopApp(const ClientOptions& options, SceneSetup setup = {});
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // One frame: the window's events, `deltaTime` seconds of game logic (none while paused or
    // closed), the drawing, the swap.
    void Frame(float deltaTime);
    // Draws the current state into the back buffer once more, without running logic or
    // swapping (the drawing's own cost, for benchmarks).
    void Redraw() { Draw(); }
    // Draws the current state once more and reads it back, without running logic.
    FrameImage Capture();

    bool closed() const { return _closed; }
    bool paused() const { return _engine->paused(); }
    bool overlayShown() const { return _overlay; }
    // Null unless the autopilot plays.
    const Autopilot::Autopilot* autopilot() const { return _autopilot.get(); }
    const FrameTimes& times() const { return _times; }
    engine::Engine& engine() { return *_engine; }

    // Window pixels of a point on the game's screen (game pixels from the bottom-left corner).
    engine::Vector2 ToWindow(engine::Vector2 gamePixels) const;
    int windowWidth() const { return _windowSize.x; }
    int windowHeight() const { return _windowSize.y; }

private:
    struct Size {
        int x = 1, y = 1;
    };
    void OpenWindow(const ClientOptions& options);
    void FollowWindowSize();
    void HandleEvents();
    void Draw();
    void DrawOverlay();
    void Close();
    // Everything the window opened, in reverse order; the engine stays.
    void Shutdown();

    std::unique_ptr<engine::Engine> _engine;
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    bool _imgui = false;
    std::unique_ptr<GlRenderer> _renderer;
    std::unique_ptr<ScreenPainter> _painter;
    std::unique_ptr<InputBridge> _input;
    std::unique_ptr<Autopilot::Autopilot> _autopilot;
    ShapeList _shapes;
    ScreenList _screen;

    Size _windowSize;    // SDL window points
    Size _drawableSize;  // pixels
    Size _gameSize;      // game pixels
    bool _overlay = false;
    bool _closed = false;
    FrameTimes _times;
    std::optional<std::chrono::steady_clock::time_point> _lastFrame;
};

// The whole program after its options: a window until it is closed (or the frames run out), or,
// with a screenshot path, that many frames without a display and the last one written as PNG.
// Returns the exit status.
int RunClient(const ClientOptions& options);

}  // namespace Desktop
