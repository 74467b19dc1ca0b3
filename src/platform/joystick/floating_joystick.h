#pragma once
// The on-screen floating joystick. It is hidden until the pointer goes down, appears where it
// went down, and its handle follows the drag within the joystick's radius; releasing the pointer
// hides it and centres the handle. It takes the pointer in the frame's input stage, before any
// physics step or frame hook reads the axes, and leaves alone a touch that the screen interface
// took (one that went down on a button). Switched off with its object or component, it reads zero
// and forgets the drag.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

class Input;

class FloatingJoystick final : public Component {
public:
    enum class AxisOptions { Both, Horizontal, Vertical };

    // Which axes the handle moves along.
    AxisOptions axisOptions = AxisOptions::Both;
    // Horizontal() / Vertical() report -1, 0 or 1 instead of the exact value (the handle still
    // moves freely).
    bool snapX = false;
    bool snapY = false;
    // Share of the radius, 0..1, inside which the input reads zero.
    float deadZone = 0;
    // How far the handle may travel, as a share of the radius.
    float handleRange = 1;
    // Pixels from the centre to the rim: a drag of this length is full deflection.
    float radius = 128;

    // Each in -1..1; 0 while released or switched off.
    float Horizontal() const;
    float Vertical() const;
    Vector2 Direction() const { return {Horizontal(), Vertical()}; }
    // The handle's position relative to the joystick's centre, in pixels (unsnapped).
    Vector2 HandleLocalPosition() const;
    // Where the joystick shows (the point the pointer went down), in screen pixels; meaningful
    // while IsHeld().
    Vector2 CenterPosition() const { return _center; }
    bool IsHeld() const;

    // Input to zero, handle centred; the current drag is dropped until the pointer goes down again.
    void ResetInput();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class JoystickInput;

    // Takes the frame's pointer input; called in the input stage while switched on.
    void ReadPointer(const Input& input);
    void ApplyDrag(Vector2 pointer);
    float Snap(float value, AxisOptions axis) const;

    Vector2 _input;  // raw deflection, magnitude at most 1
    Vector2 _center;
    bool _held = false;
};

}  // namespace engine
