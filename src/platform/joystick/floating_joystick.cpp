#include "platform/joystick/floating_joystick.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/engine.h"

namespace engine {

// Hands every switched-on joystick the frame's pointer input in the controls stage, after the
// screen interface has marked the touches its buttons took.
class JoystickInput final : public EngineService {
public:
    explicit JoystickInput(Engine& engine) : EngineService{FrameStage::Controls}, _engine(engine) {}
    void Run(FrameStage) override {
        for (FloatingJoystick* stick : _sticks) stick->ReadPointer(_engine.input());
    }
    void Add(FloatingJoystick& stick) { _sticks.push_back(&stick); }
    void Remove(FloatingJoystick& stick) { std::erase(_sticks, &stick); }

private:
    Engine& _engine;
    std::vector<FloatingJoystick*> _sticks;  // the enabled ones; each leaves the list when disabled
};

void FloatingJoystick::OnEnable() { engine().Service<JoystickInput>().Add(*this); }

void FloatingJoystick::OnDisable() {
    if (JoystickInput* service = engine().FindService<JoystickInput>()) service->Remove(*this);
    ResetInput();
}

void FloatingJoystick::ReadPointer(const Input& input) {
    if (input.GetMouseButtonDown(0) && !input.pointerTaken()) {
        _held = true;
        _center = input.mousePosition();
        _input = Vector2::zero();
    }
    if (_held && input.GetMouseButton(0)) ApplyDrag(input.mousePosition());
    if (_held && !input.GetMouseButton(0)) {
        _held = false;
        _input = Vector2::zero();
    }
}

void FloatingJoystick::ApplyDrag(Vector2 pointer) {
    if (!(radius > 0)) {
        _input = Vector2::zero();
        return;
    }
    Vector2 v = (pointer - _center) / radius;
    if (axisOptions == AxisOptions::Horizontal) v.y = 0;
    if (axisOptions == AxisOptions::Vertical) v.x = 0;
    const float magnitude = v.magnitude();
    if (!(magnitude > deadZone))
        v = Vector2::zero();
    else if (magnitude > 1)
        v = v / magnitude;
    _input = v;
}

float FloatingJoystick::Snap(float value, AxisOptions axis) const {
    if (value == 0) return 0;
    const float sign = value > 0 ? 1.0f : -1.0f;
    if (axisOptions != AxisOptions::Both) return sign;
    // Angle of the deflection from straight up, 0..180 degrees: the axis that the stick points
    // along (within 22.5 degrees of it) wins, and diagonals count on both.
    const float angle = std::acos(Mathf::Clamp(_input.y / _input.magnitude(), -1.0f, 1.0f)) * Mathf::Rad2Deg;
    if (axis == AxisOptions::Horizontal) return (angle < 22.5f || angle > 157.5f) ? 0.0f : sign;
    return (angle > 67.5f && angle < 112.5f) ? 0.0f : sign;
}

float FloatingJoystick::Horizontal() const {
    if (!isActiveAndEnabled()) return 0;
    return snapX ? Snap(_input.x, AxisOptions::Horizontal) : _input.x;
}

float FloatingJoystick::Vertical() const {
    if (!isActiveAndEnabled()) return 0;
    return snapY ? Snap(_input.y, AxisOptions::Vertical) : _input.y;
}

Vector2 FloatingJoystick::HandleLocalPosition() const {
    if (!isActiveAndEnabled()) return Vector2::zero();
    return _input * (radius * handleRange);
}

bool FloatingJoystick::IsHeld() const { return isActiveAndEnabled() && _held; }

void FloatingJoystick::ResetInput() {
    _input = Vector2::zero();
    _held = false;
}

}  // namespace engine
