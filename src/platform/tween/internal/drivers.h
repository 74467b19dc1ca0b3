#pragma once
// Drivers of the transform shortcuts (internal): moves, turns and scales, and the oscillations of
// shakes, punches and jumps.

#include <cstdint>

#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/tween/tween_driver.h"

namespace engine::tween_detail {

enum class Channel : std::uint8_t {
    Position,
    LocalPosition,
    PositionAxis,
    LocalPositionAxis,
    EulerRotation,
    LocalEulerRotation,
    Rotation,
    LocalRotation,
    LocalScale,
};

class TransformDriver final : public ValueDriver {
public:
    // Vector channels; for the axis channels `end.x` is the end and `axis` (0..2) the axis.
    TransformDriver(Transform& transform, Channel channel, Vector3 end, int axis = 0)
        : _transform(transform), _channel(channel), _axis(axis), _end(end) {}
    TransformDriver(Transform& transform, Channel channel, Quaternion end)
        : _transform(transform), _channel(channel), _endRotation(end) {}

    bool Alive() const override { return static_cast<bool>(_transform); }
    void Start(bool relative) override;
    void Apply(const Progress& p) override;
    InlineForm Inline() const override;

private:
    Handle<Transform> _transform;
    Channel _channel;
    int _axis = 0;
    Vector3 _start, _change, _end;
    Quaternion _startRotation, _endRotation;
};

// Shakes and punches: offsets from the start value along a chain of points that ends at the
// start value. Local position, local rotation (offsets are Euler degrees) or local scale.
class OscillationDriver final : public ValueDriver {
public:
    struct Shape {
        bool shake = true;
        Vector3 strength;       // shake: largest offset per axis; punch: the punch
        int points = 2;         // turning points between the start and the end
        float randomness = 90;  // shake: degrees a turn may stray from straight back
        bool fadeOut = true;    // shake
        float elasticity = 1;   // punch: 0..1, how far each swing comes back past the start
    };
    OscillationDriver(Transform& transform, Channel channel, const Shape& shape)
        : _transform(transform), _channel(channel), _shape(shape) {}

    bool Alive() const override { return static_cast<bool>(_transform); }
    void Start(bool relative) override;
    void Apply(const Progress& p) override;

    // The offset at the fraction `t` (0..1) of the way.
    Vector3 Offset(float t) const;

private:
    Vector3 Point(int index) const;  // index 0 and points + 1 are the start

    Handle<Transform> _transform;
    Channel _channel;
    Shape _shape;
    std::uint32_t _seed = 1;
    Vector3 _start;
    Quaternion _startRotation;
};

// A straight move of the world position with `jumps` hops of `height` world units on top.
class JumpDriver final : public ValueDriver {
public:
    JumpDriver(Transform& transform, Vector3 end, float height, int jumps)
        : _transform(transform), _end(end), _height(height), _jumps(jumps < 1 ? 1 : jumps) {}

    bool Alive() const override { return static_cast<bool>(_transform); }
    void Start(bool relative) override;
    void Apply(const Progress& p) override;

private:
    Handle<Transform> _transform;
    Vector3 _start, _end;
    float _height;
    int _jumps;
};

}  // namespace engine::tween_detail
