/*
 * Turns queued pointer and key events into per-frame state: went down, is held, went up. The
 * feeding calls only append to the queue, so they change nothing a reader sees until BeginFrame
 * replays them. BeginFrame must run once per frame, because it also drops the down and up marks of
 * the frame before.
 */
#include "platform/core/input.h"

namespace engine {

void Input::PointerDown(Vector2 p) { _queue.push_back({Kind::PointerDown, p, KeyCode::None}); }
void Input::PointerMove(Vector2 p) { _queue.push_back({Kind::PointerMove, p, KeyCode::None}); }
void Input::PointerUp() { _queue.push_back({Kind::PointerUp, {}, KeyCode::None}); }
void Input::Tap(Vector2 p) {
    PointerDown(p);
    _queue.push_back({Kind::NextFrame, {}, KeyCode::None});
    PointerUp();
}
void Input::KeyDown(KeyCode k) { _queue.push_back({Kind::KeyDown, {}, k}); }
void Input::KeyUp(KeyCode k) { _queue.push_back({Kind::KeyUp, {}, k}); }

void Input::Clear() {
    _queue.clear();
    _down = _held = _up = _taken = false;
    _keysDown.clear();
    _keysHeld.clear();
    _keysUp.clear();
}

void Input::BeginFrame() {
    _down = _up = false;
    _keysDown.clear();
    _keysUp.clear();
    std::size_t used = 0;  // events of this frame
    for (; used < _queue.size() && _queue[used].kind != Kind::NextFrame; ++used) {
        const Event& e = _queue[used];
        switch (e.kind) {
            case Kind::PointerDown:
                if (!_held) {
                    _down = true;
                    _taken = false;  // a new touch
                }
                _held = true;
                _position = e.position;
                break;
            case Kind::PointerMove:
                _position = e.position;
                break;
            case Kind::PointerUp:
                if (_held) _up = true;
                _held = false;
                break;
            case Kind::KeyDown:
                // A key that repeats while held is already in _keysHeld, so insert reports false
                // and no second down mark appears.
                if (_keysHeld.insert(e.key).second) _keysDown.insert(e.key);
                break;
            case Kind::KeyUp:
                if (_keysHeld.erase(e.key) > 0) _keysUp.insert(e.key);
                break;
            case Kind::NextFrame:
                break;
        }
    }
    // After Tap the queue is down, marker, up: the loop stops with used at 1, this makes it 2, and
    // the erase leaves the release for the next frame. An unskipped marker would stop every later
    // frame at its first event.
    if (used < _queue.size()) ++used;  // the frame's end marker
    _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(used));
}

}  // namespace engine
