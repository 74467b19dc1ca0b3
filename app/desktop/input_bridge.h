#pragma once
// Turns SDL's events into the engine's input, as a phone's touch screen would feed it: the left
// mouse button is the finger (press, drag, release), so is the first finger on a touch screen,
// and in play the arrow keys and WASD steer by dragging that same finger from the middle of the
// screen towards the keys' direction. Keys also reach the engine's keyboard input. The app keeps
// the window's events (quit, pause, overlay, size) for itself.

#include <SDL2/SDL.h>

#include <cstdint>
#include <optional>

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace Desktop {

class InputBridge {
public:
    enum class Action { None, Quit, TogglePause, ToggleOverlay, Resized };

    explicit InputBridge(engine::Engine& engine) : _engine(engine) {}

    // The game's screen in game pixels, and the window's in SDL's window points.
    void SetSizes(engine::Vector2 game, engine::Vector2 window);
    // Feeds one event to the engine; tells what the app itself has to do about it.
    Action Handle(const SDL_Event& event);
    // Once per frame before the engine's step: the keyboard's drag follows the keys held.
    void BeforeFrame();
    // Pointer released, keys forgotten: before a pause, so that nothing stays pressed.
    void Release();
    // While someone else has the finger (the autopilot), the mouse, touches and steering keys
    // feed nothing; the window's own actions still come through.
    void SetFingerTaken(bool taken);

private:
    engine::Vector2 ToGame(float windowX, float windowY) const;
    void Down(engine::Vector2 at);
    void Move(engine::Vector2 at);
    void Up();
    void Key(SDL_Keycode key, bool down);

    engine::Engine& _engine;
    engine::Vector2 _game{1, 1}, _window{1, 1};
    bool _fingerTaken = false;
    bool _mouseDown = false;
    std::optional<std::int64_t> _finger;  // the touch that is the pointer
    bool _keyDrag = false;                // the pointer is down for the keys
    // Steering keys held: left, right, down, up.
    bool _left = false, _right = false, _down = false, _up = false;
};

}  // namespace Desktop
