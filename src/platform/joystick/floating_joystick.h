#pragma once
// The on-screen floating joystick. It is hidden until the pointer goes down, appears where it
// went down, and its handle follows the drag within the joystick's radius; releasing the pointer
// hides it and centres the handle. It reads the engine's pointer input once per frame (early
// enough that anyone reading the axes in that frame, in a physics step or a frame hook, sees the
// frame's input). Switched off with its object or component, it reads zero and forgets the drag.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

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
    void OnDisable() override { ResetInput(); }
    void Update() override { Poll(); }

private:
    // Takes the frame's pointer input once per frame, whoever asks first.
    void Poll() const;
    void ApplyDrag(Vector2 pointer) const;
    float Snap(float value, AxisOptions axis) const;

    mutable Vector2 _input;  // raw deflection, magnitude at most 1
    mutable Vector2 _center;
    mutable bool _held = false;
    mutable std::int64_t _polledFrame = -1;  // frame whose input has been taken
};

}  // namespace engine
