#pragma once
// Pointer and keyboard input, fed by a front end or by a script (tests, the autopilot) and read
// by game code. Events fed between frames take effect at the start of the next frame.
//
// A touch (the pointer from going down until it is released) may be taken by the screen
// interface when it lands on a button: readers that steer with the pointer (the joystick) leave a
// taken touch alone.

#include <cstdint>
#include <set>
#include <vector>

#include "platform/core/math.h"

namespace engine {

enum class KeyCode : std::uint16_t {
    None = 0,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
};

class Input {
public:
    // Feeding.
    void PointerDown(Vector2 pixels);
    void PointerMove(Vector2 pixels);
    void PointerUp();
    // A finger's tap: down at `pixels` in the next frame, released in the frame after it. Events
    // fed after it, before the next frame, come with the release.
    void Tap(Vector2 pixels);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    void Clear();

    // Reading; the primary pointer is button 0 and the only one.
    bool GetMouseButtonDown(int button) const { return button == 0 && _down; }
    bool GetMouseButton(int button) const { return button == 0 && _held; }
    bool GetMouseButtonUp(int button) const { return button == 0 && _up; }
    // Pixels from the bottom-left corner of the screen.
    Vector2 mousePosition() const { return _position; }
    bool GetKeyDown(KeyCode key) const { return _keysDown.count(key) > 0; }
    bool GetKey(KeyCode key) const { return _keysHeld.count(key) > 0; }
    bool GetKeyUp(KeyCode key) const { return _keysUp.count(key) > 0; }
    bool anyKeyDown() const { return !_keysDown.empty() || _down; }

    // The current touch belongs to the screen interface; valid until the pointer next goes down.
    void TakePointer() { _taken = _held || _up; }
    bool pointerTaken() const { return _taken; }

    // Called by the engine at the start of each frame.
    void BeginFrame();

private:
    // NextFrame ends the events of one frame: the rest wait for the frame after it.
    enum class Kind : std::uint8_t { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, NextFrame };
    struct Event {
        Kind kind;
        Vector2 position;
        KeyCode key;
    };
    std::vector<Event> _queue;
    bool _down = false, _held = false, _up = false;
    bool _taken = false;
    Vector2 _position;
    std::set<KeyCode> _keysDown, _keysHeld, _keysUp;
};

}  // namespace engine
