/*
 * Turns SDL events into calls on the engine's single pointer and its keyboard, and hands the app
 * an Action where the app has to act itself. Handle is fed event by event and keeps flags for what
 * is held; BeforeFrame then reads those flags once a frame and turns held steering keys into a
 * drag. Mouse, finger and keys share the one pointer, and the held flags tell who has it. SetSizes
 * has to run before the first press, since positions are scaled by its sizes.
 */
#include "app/desktop/input_bridge.h"

#include "managers/game/game_manager.h"
#include "platform/joystick/floating_joystick.h"

namespace Desktop {
namespace {

using engine::KeyCode;

// Letters and digits are mapped by their distance from the first one, which needs both enums to
// run without gaps: SDLK_d is 3 past SDLK_a, so it gives KeyCode::A + 3. A key with no match gives
// nullopt, and Key then tells the engine nothing.
std::optional<KeyCode> ToKeyCode(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    switch (key) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        default:
            return std::nullopt;
    }
}

// False while there is no game manager yet, so the keys cannot press the pointer before the game
// runs.
bool InPlay() {
    const Managers::GameManager* game = Managers::GameManager::Instance.get();
    return game && game->GameState() == Managers::GameStates::GAME;
}

}  // namespace

// The window's sides are held to at least 1 because ToGame divides by them; a window reported as 0
// high would otherwise give infinite positions.
void InputBridge::SetSizes(engine::Vector2 game, engine::Vector2 window) {
    _game = game;
    _window = {std::max(window.x, 1.0f), std::max(window.y, 1.0f)};
}

// SDL counts y down from the top and the game counts it up from the bottom, hence the flip. With a
// window of 800 x 600 and a game of 1600 x 1200, a click at (200, 150) becomes (400, 900).
engine::Vector2 InputBridge::ToGame(float windowX, float windowY) const {
    return {windowX / _window.x * _game.x, (1 - windowY / _window.y) * _game.y};
}

InputBridge::Action InputBridge::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return Action::Quit;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) return Action::Resized;
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) return Action::Quit;
            return Action::None;
        case SDL_MOUSEBUTTONDOWN:
            // A touch screen's fingers arrive as touch events too; only those count.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return Action::None;
            _mouseDown = true;
            Down(ToGame(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            return Action::None;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) return Action::None;
            Move(ToGame(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            return Action::None;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !_mouseDown)
                return Action::None;
            _mouseDown = false;
            Up();
            return Action::None;
        case SDL_FINGERDOWN:
            // A second finger is ignored until the first one lifts, and so is a touch while the
            // mouse button is held.
            if (_finger || _mouseDown) return Action::None;
            _finger = event.tfinger.fingerId;
            // SDL gives touch positions as fractions of the window, so they are scaled by the
            // game's size directly instead of through ToGame.
            Down({event.tfinger.x * _game.x, (1 - event.tfinger.y) * _game.y});
            return Action::None;
        case SDL_FINGERMOTION:
            // An empty _finger is unequal to any id, so this also drops motion of a touch that was
            // not taken as the pointer.
            if (_finger != event.tfinger.fingerId) return Action::None;
            Move({event.tfinger.x * _game.x, (1 - event.tfinger.y) * _game.y});
            return Action::None;
        case SDL_FINGERUP:
            if (_finger != event.tfinger.fingerId) return Action::None;
            _finger.reset();
            Up();
            return Action::None;
        case SDL_KEYDOWN:
            // The system's auto-repeat is dropped, so one press gives the engine one KeyDown.
            if (event.key.repeat) return Action::None;
            if (event.key.keysym.sym == SDLK_ESCAPE) return Action::TogglePause;
            if (event.key.keysym.sym == SDLK_F1) return Action::ToggleOverlay;
            Key(event.key.keysym.sym, true);
            return Action::None;
        case SDL_KEYUP:
            Key(event.key.keysym.sym, false);
            return Action::None;
        default:
            return Action::None;
    }
}

void InputBridge::SetFingerTaken(bool taken) {
    // Release has to come before the flag is set: Up does nothing once _fingerTaken is true, and
    // the pointer would stay pressed.
    if (taken) Release();
    _fingerTaken = taken;
}

void InputBridge::Down(engine::Vector2 at) {
    if (_fingerTaken) return;
    // A real press takes the pointer over from the keys. Lifting it first makes the engine see a
    // new press at the new place instead of a jump of the old drag.
    if (_keyDrag) {
        _engine.input().PointerUp();
        _keyDrag = false;
    }
    _engine.input().PointerDown(at);
}

void InputBridge::Move(engine::Vector2 at) {
    if (!_fingerTaken) _engine.input().PointerMove(at);
}

void InputBridge::Up() {
    if (!_fingerTaken) _engine.input().PointerUp();
}

void InputBridge::Key(SDL_Keycode key, bool down) {
    switch (key) {
        case SDLK_LEFT:
        case SDLK_a:
            _left = down;
            break;
        case SDLK_RIGHT:
        case SDLK_d:
            _right = down;
            break;
        case SDLK_DOWN:
        case SDLK_s:
            _down = down;
            break;
        case SDLK_UP:
        case SDLK_w:
            _up = down;
            break;
        default:
            break;
    }
    if (const std::optional<KeyCode> code = ToKeyCode(key)) {
        if (down)
            _engine.input().KeyDown(*code);
        else
            _engine.input().KeyUp(*code);
    }
}

void InputBridge::BeforeFrame() {
    // Opposite keys cancel: left and right together give x = 0, which alone does not steer.
    const engine::Vector2 direction{static_cast<float>(_right) - static_cast<float>(_left),
                                    static_cast<float>(_up) - static_cast<float>(_down)};
    const bool steer = direction.sqrMagnitude() > 0 && InPlay() && !_mouseDown && !_finger;
    if (!steer) {
        // The pointer is lifted here just when the keys pressed it, so a drag by mouse or finger
        // goes on undisturbed.
        if (_keyDrag) Up();
        _keyDrag = false;
        return;
    }
    // From the middle of the screen, a full push of the joystick that is on now.
    const engine::Vector2 middle = _game * 0.5f;
    const auto* joystick = _engine.FindObjectOfType<engine::FloatingJoystick>();
    const float reach = joystick ? joystick->radius : 128.0f;
    if (!_keyDrag) {
        // The joystick centres on where the pointer is in the frame it goes down: the push
        // follows in the next frame.
        _engine.input().PointerDown(middle);
        _keyDrag = true;
        return;
    }
    // Normalizing gives diagonals the same push as straight directions: up and right with a reach
    // of 128 move the pointer about 90.5 pixels on each axis.
    _engine.input().PointerMove(middle + direction.normalized() * reach);
}

// Up comes first because the test reads the flags cleared below it. A steering key still held down
// afterwards has to be pressed again, since its repeats are ignored.
void InputBridge::Release() {
    if (_mouseDown || _finger || _keyDrag) Up();
    _mouseDown = _keyDrag = false;
    _finger.reset();
    _left = _right = _down = _up = false;
}

}  // namespace Desktop
