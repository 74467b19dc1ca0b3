#include "platform/tween/internal/drivers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/random.h"

namespace engine::tween_detail {

namespace {

Vector3 ReadVector(const Transform& t, Channel c) {
    switch (c) {
        case Channel::Position:
        case Channel::PositionAxis:
            return t.position();
        case Channel::LocalPosition:
        case Channel::LocalPositionAxis:
            return t.localPosition();
        case Channel::EulerRotation:
            return t.eulerAngles();
        case Channel::LocalEulerRotation:
            return t.localEulerAngles();
        case Channel::LocalScale:
            return t.localScale();
        default:
            return {};
    }
}

void WriteVector(Transform& t, Channel c, Vector3 v) {
    switch (c) {
        case Channel::Position:
        case Channel::PositionAxis:
            t.SetPosition(v);
            break;
        case Channel::LocalPosition:
        case Channel::LocalPositionAxis:
            t.SetLocalPosition(v);
            break;
        case Channel::LocalScale:
            t.SetLocalScale(v);
            break;
        default:
            break;
    }
}

// Small generator for the turning points of a shake: the same seed gives the same chain, so a
// step can rebuild the chain instead of storing it.
struct ChainRandom {
    std::uint32_t state;
    float Unit() {  // in [0, 1)
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    Vector3 OnSphere() {
        for (;;) {
            const Vector3 v{Range(-1, 1), Range(-1, 1), Range(-1, 1)};
            const float m = v.sqrMagnitude();
            if (m > 1e-4f && m <= 1) return v / std::sqrt(m);
        }
    }
};

float Smooth(float u) { return (1 - std::cos(u * Mathf::PI)) / 2; }

// The inline writes of TransformDriver, one per channel: `a` holds the start and `b` the change
// (rotations: the start and the end rotation).
Vector3 Mixed(const InlineValues& v, float e) {
    return {v.a[0] + v.b[0] * e, v.a[1] + v.b[1] * e, v.a[2] + v.b[2] * e};
}
Quaternion Slerped(const InlineValues& v, float e) {
    return Quaternion::SlerpUnclamped({v.a[0], v.a[1], v.a[2], v.a[3]}, {v.b[0], v.b[1], v.b[2], v.b[3]}, e);
}
Transform& Of(Object& target) { return static_cast<Transform&>(target); }

void WritePosition(Object& t, const InlineValues& v, float e) { Of(t).SetPosition(Mixed(v, e)); }
void WriteLocalPosition(Object& t, const InlineValues& v, float e) { Of(t).SetLocalPosition(Mixed(v, e)); }
void WriteLocalScale(Object& t, const InlineValues& v, float e) { Of(t).SetLocalScale(Mixed(v, e)); }
// One axis: the other axes stay as they are now, so that moves of different axes combine.
template <int Axis>
void WritePositionAxis(Object& t, const InlineValues& v, float e) {
    Vector3 p = Of(t).position();
    p[Axis] = v.a[0] + v.b[0] * e;
    Of(t).SetPosition(p);
}
template <int Axis>
void WriteLocalPositionAxis(Object& t, const InlineValues& v, float e) {
    Vector3 p = Of(t).localPosition();
    p[Axis] = v.a[0] + v.b[0] * e;
    Of(t).SetLocalPosition(p);
}
// By axis.
constexpr InlineWrite kPositionAxis[3] = {kInlineWrite<WritePositionAxis<0>>, kInlineWrite<WritePositionAxis<1>>,
                                          kInlineWrite<WritePositionAxis<2>>};
constexpr InlineWrite kLocalPositionAxis[3] = {kInlineWrite<WriteLocalPositionAxis<0>>,
                                               kInlineWrite<WriteLocalPositionAxis<1>>,
                                               kInlineWrite<WriteLocalPositionAxis<2>>};

void WriteEuler(Object& t, const InlineValues& v, float e) { Of(t).SetRotation(Quaternion::Euler(Mixed(v, e))); }
void WriteLocalEuler(Object& t, const InlineValues& v, float e) {
    Of(t).SetLocalRotation(Quaternion::Euler(Mixed(v, e)));
}

// A turn about one axis of an Euler rotation (z, then x, then y): the other two parts of the
// rotation stay as they are, in `a`, on the side the axis puts them; `b` holds the angle and its
// change. One sine and cosine a step instead of three.
template <int Axis>
[[gnu::always_inline]] inline Quaternion Turn(const InlineValues& v, float e) {
    const float half = (v.b[0] + v.b[1] * e) * (Mathf::Deg2Rad * 0.5f);
    const float sine = std::sin(half);
    return {Axis == 0 ? sine : 0.0f, Axis == 1 ? sine : 0.0f, Axis == 2 ? sine : 0.0f, std::cos(half)};
}
Quaternion Rest(const InlineValues& v) { return {v.a[0], v.a[1], v.a[2], v.a[3]}; }
// A turn about one axis from no rotation about the other two: the turn alone, or with the rest of
// the rotation before it (RestAt::First: turn * rest) or after it (RestAt::Last: rest * turn).
enum class RestAt { None, First, Last };
template <int Axis, bool World, RestAt At>
void WriteTurn(Object& t, const InlineValues& v, float e) {
    Quaternion q = Turn<Axis>(v, e);
    if constexpr (At == RestAt::First) q = q * Rest(v);
    if constexpr (At == RestAt::Last) q = Rest(v) * q;
    if constexpr (World)
        Of(t).SetRotation(q);
    else
        Of(t).SetLocalRotation(q);
}
template <bool World, RestAt At>
constexpr InlineWrite kTurn[3] = {kInlineWrite<WriteTurn<0, World, At>>, kInlineWrite<WriteTurn<1, World, At>>,
                                  kInlineWrite<WriteTurn<2, World, At>>};
// By local or world, then by RestAt.
constexpr const InlineWrite* kTurns[2][3] = {
    {kTurn<false, RestAt::None>, kTurn<false, RestAt::First>, kTurn<false, RestAt::Last>},
    {kTurn<true, RestAt::None>, kTurn<true, RestAt::First>, kTurn<true, RestAt::Last>}};

void WriteRotation(Object& t, const InlineValues& v, float e) { Of(t).SetRotation(Slerped(v, e)); }
void WriteLocalRotation(Object& t, const InlineValues& v, float e) { Of(t).SetLocalRotation(Slerped(v, e)); }

InlineWrite WriterOf(Channel c, int axis) {
    switch (c) {
        case Channel::Position:
            return kInlineWrite<WritePosition>;
        case Channel::LocalPosition:
            return kInlineWrite<WriteLocalPosition>;
        case Channel::PositionAxis:
            return kPositionAxis[axis];
        case Channel::LocalPositionAxis:
            return kLocalPositionAxis[axis];
        case Channel::EulerRotation:
            return kInlineWrite<WriteEuler>;
        case Channel::LocalEulerRotation:
            return kInlineWrite<WriteLocalEuler>;
        case Channel::Rotation:
            return kInlineWrite<WriteRotation>;
        case Channel::LocalRotation:
            return kInlineWrite<WriteLocalRotation>;
        case Channel::LocalScale:
            return kInlineWrite<WriteLocalScale>;
    }
    return {};
}

void Put(float* to, Vector3 v) { to[0] = v.x, to[1] = v.y, to[2] = v.z; }
void Put(float* to, Quaternion q) { to[0] = q.x, to[1] = q.y, to[2] = q.z, to[3] = q.w; }

}  // namespace

void TransformDriver::Start(bool relative) {
    const Transform& t = *_transform;
    switch (_channel) {
        case Channel::Rotation:
        case Channel::LocalRotation:
            _startRotation = _channel == Channel::Rotation ? t.rotation() : t.localRotation();
            if (relative) _endRotation = _startRotation * _endRotation;
            return;
        case Channel::PositionAxis:
        case Channel::LocalPositionAxis: {
            const float start = ReadVector(t, _channel)[_axis];
            if (relative) _end.x += start;
            _start.x = start;
            _change.x = _end.x - start;
            return;
        }
        case Channel::EulerRotation:
        case Channel::LocalEulerRotation:
            _start = ReadVector(t, _channel);
            if (relative) {
                // Relative angles turn in full: 360 is one whole turn.
                _change = _end;
                _end = _start + _end;
            } else {
                // Absolute angles take the shorter way round on each axis.
                for (int i = 0; i < 3; ++i) _change[i] = Mathf::DeltaAngle(_start[i], _end[i]);
            }
            return;
        default:
            _start = ReadVector(t, _channel);
            if (relative) _end = _start + _end;
            _change = _end - _start;
            return;
    }
}

InlineForm TransformDriver::Inline() const {
    InlineForm form;
    form.with = WriterOf(_channel, _axis);
    form.target = _transform.get();
    if (_channel == Channel::EulerRotation || _channel == Channel::LocalEulerRotation) {
        // A turn about one axis where the parts before or after it in the Euler order (z, x, y)
        // are none: those that are left make one fixed rotation.
        int turning = -1, count = 0;
        for (int i = 0; i < 3; ++i)
            if (_change[i] != 0) turning = i, ++count;
        const bool world = _channel == Channel::EulerRotation;
        const Quaternion x = Quaternion::Euler(_start.x, 0, 0), y = Quaternion::Euler(0, _start.y, 0),
                         z = Quaternion::Euler(0, 0, _start.z);
        Quaternion rest;
        bool first = true;
        if (count == 1 && turning == 1) {
            rest = x * z;
        } else if (count == 1 && turning == 2) {
            rest = y * x, first = false;
        } else if (count == 1 && turning == 0 && _start.y == 0) {
            rest = z;
        } else if (count == 1 && turning == 0 && _start.z == 0) {
            rest = y, first = false;
        } else {
            turning = -1;
        }
        if (turning >= 0) {
            // Turning the identity changes nothing, not even by rounding.
            const bool alone = rest == Quaternion::identity();
            const RestAt at = alone ? RestAt::None : first ? RestAt::First : RestAt::Last;
            form.with = kTurns[world ? 1 : 0][static_cast<int>(at)][turning];
            Put(form.values.a, rest);
            form.values.b[0] = _start[turning];
            form.values.b[1] = _change[turning];
            return form;
        }
    }
    if (_channel == Channel::Rotation || _channel == Channel::LocalRotation) {
        Put(form.values.a, _startRotation);
        Put(form.values.b, _endRotation);
    } else {
        Put(form.values.a, _start);
        Put(form.values.b, _change);
    }
    return form;
}

void TransformDriver::Apply(const Progress& p) {
    Transform* t = _transform.get();
    if (!t) return;
    if (p.landing == Landing::None) {
        const InlineForm form = Inline();
        form.with.write(*t, form.values, p.eased);
        return;
    }
    // The ends are written exactly.
    const bool atEnd = p.landing == Landing::End;
    switch (_channel) {
        case Channel::Rotation:
            t->SetRotation(atEnd ? _endRotation : _startRotation);
            return;
        case Channel::LocalRotation:
            t->SetLocalRotation(atEnd ? _endRotation : _startRotation);
            return;
        case Channel::EulerRotation:
            t->SetRotation(Quaternion::Euler(atEnd ? _end : _start));
            return;
        case Channel::LocalEulerRotation:
            t->SetLocalRotation(Quaternion::Euler(atEnd ? _end : _start));
            return;
        case Channel::PositionAxis:
        case Channel::LocalPositionAxis: {
            Vector3 v = ReadVector(*t, _channel);
            v[_axis] = atEnd ? _end.x : _start.x;
            WriteVector(*t, _channel, v);
            return;
        }
        default:
            WriteVector(*t, _channel, atEnd ? _end : _start);
            return;
    }
}

void OscillationDriver::Start(bool /*relative*/) {
    const Transform& t = *_transform;
    _seed = static_cast<std::uint32_t>(Random::Range(1, std::numeric_limits<int>::max()));
    if (_channel == Channel::LocalRotation)
        _startRotation = t.localRotation();
    else
        _start = _channel == Channel::LocalScale ? t.localScale() : t.localPosition();
}

Vector3 OscillationDriver::Point(int index) const {
    const int last = _shape.points + 1;
    if (index <= 0 || index >= last) return {};
    if (!_shape.shake) {
        // Punch: swings out and back past the start, each smaller than the one before.
        const float decay = static_cast<float>(last - index) / static_cast<float>(_shape.points);
        const float side = index % 2 == 1 ? 1.0f : -_shape.elasticity;
        return _shape.strength * (decay * side);
    }
    // Shake: each turning point heads roughly back the way the last one came, straying by up to
    // `randomness` degrees.
    ChainRandom random{_seed};
    Vector3 direction = random.OnSphere();
    for (int k = 2; k <= index; ++k) {
        const float angle = random.Range(-_shape.randomness, _shape.randomness);
        Vector3 axis = Vector3::Cross(direction, random.OnSphere());
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(direction, Vector3::up());
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::right();
        direction = (Quaternion::AngleAxis(angle, axis.normalized()) * -direction).normalized();
    }
    const float fade = _shape.fadeOut ? static_cast<float>(last - index) / static_cast<float>(last) : 1.0f;
    return Vector3::Scale(direction, _shape.strength) * fade;
}

Vector3 OscillationDriver::Offset(float t) const {
    const int segments = _shape.points + 1;
    const float along = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(segments);
    const int segment = std::min(static_cast<int>(along), segments - 1);
    const Vector3 a = Point(segment), b = Point(segment + 1);
    return a + (b - a) * Smooth(along - static_cast<float>(segment));
}

void OscillationDriver::Apply(const Progress& p) {
    Transform* t = _transform.get();
    if (!t) return;
    const Vector3 offset = p.landing == Landing::None ? Offset(p.eased) : Vector3{};
    switch (_channel) {
        case Channel::LocalRotation:
            t->SetLocalRotation(p.landing == Landing::None ? _startRotation * Quaternion::Euler(offset)
                                                           : _startRotation);
            break;
        case Channel::LocalScale:
            t->SetLocalScale(_start + offset);
            break;
        default:
            t->SetLocalPosition(_start + offset);
            break;
    }
}

void JumpDriver::Start(bool relative) {
    _start = _transform->position();
    if (relative) _end = _start + _end;
}

void JumpDriver::Apply(const Progress& p) {
    Transform* t = _transform.get();
    if (!t) return;
    if (p.landing != Landing::None) {
        t->SetPosition(p.landing == Landing::End ? _end : _start);
        return;
    }
    // The hops follow the clock, not the curve, so that each is an even arc.
    const float along = p.linear * static_cast<float>(_jumps);
    const float f = along - std::floor(along);
    Vector3 v = _start + (_end - _start) * p.eased;
    v.y += _height * 4 * f * (1 - f);
    t->SetPosition(v);
}

}  // namespace engine::tween_detail
