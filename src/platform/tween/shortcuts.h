#pragma once
// Ready-made tweens of transforms, colours and opacity. Each sets the tween's target to the object
// it animates (the transform, or the component for colours), so Tweens::Kill(that object) stops
// it and it dies silently with that object. Positions in world units (local ones relative to the
// parent), angles in degrees, durations in seconds.

#include <concepts>
#include <cstring>
#include <type_traits>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/tween/tweens.h"

namespace engine {

// Position, whole or one axis. A one-axis move leaves the other axes as they are at each step,
// so moves of different axes run side by side.
Tween DOMove(Transform& transform, Vector3 end, float duration);
Tween DOMoveX(Transform& transform, float end, float duration);
Tween DOMoveY(Transform& transform, float end, float duration);
Tween DOMoveZ(Transform& transform, float end, float duration);
Tween DOLocalMove(Transform& transform, Vector3 end, float duration);
Tween DOLocalMoveX(Transform& transform, float end, float duration);
Tween DOLocalMoveY(Transform& transform, float end, float duration);
Tween DOLocalMoveZ(Transform& transform, float end, float duration);

// Rotation to Euler angles: each angle takes the shorter way round; with SetRelative the angles
// are turned in full (360 is one whole turn).
Tween DORotate(Transform& transform, Vector3 eulerAngles, float duration);
Tween DOLocalRotate(Transform& transform, Vector3 eulerAngles, float duration);
// Rotation to a quaternion along the shorter arc; with SetRelative, `end` is applied on top of
// the start rotation.
Tween DORotateQuaternion(Transform& transform, Quaternion end, float duration);
Tween DOLocalRotateQuaternion(Transform& transform, Quaternion end, float duration);

Tween DOScale(Transform& transform, Vector3 end, float duration);
Tween DOScale(Transform& transform, float end, float duration);

// Punches: swings out by `punch` and back past the start, `vibrato` swings a second, each smaller
// than the last, ending exactly at the start. `elasticity` (0..1) is how far a swing comes back
// past the start, as a fraction of the swing out. Position and scale act on the local values;
// rotation offsets are Euler degrees on top of the local rotation.
Tween DOPunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOPunchRotation(Transform& transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOPunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

// Shakes: random offsets, `vibrato` turns a second, never more than `strength` on an axis (a
// number shakes every axis), each heading roughly back the way the last came and straying by up
// to `randomness` degrees (0..180). With `fadeOut` the offsets shrink to nothing; either way the
// shake ends exactly at the start. Same spaces as the punches.
Tween DOShakePosition(Transform& transform, float duration, float strength, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);
Tween DOShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);
Tween DOShakeRotation(Transform& transform, float duration, float strength, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);
Tween DOShakeRotation(Transform& transform, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);
Tween DOShakeScale(Transform& transform, float duration, float strength, int vibrato = 10, float randomness = 90,
                   bool fadeOut = true);
Tween DOShakeScale(Transform& transform, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                   bool fadeOut = true);

// A straight move of the world position to `end` (the tween's easing) with `numJumps` hops of
// `jumpPower` world units on top (evenly spaced in time), ending exactly at `end`.
Tween DOJump(Transform& transform, Vector3 end, float jumpPower, int numJumps, float duration);

// Colour and opacity of anything with `Color color()` / `SetColor(Color)` (images, labels,
// renderers) or `float alpha()` / `SetAlpha(float)` (canvas groups). The target must be an
// engine::Object.
template <class T>
concept HasColor = requires(T& t, Color c) {
    { t.color() } -> std::convertible_to<Color>;
    t.SetColor(c);
};
template <class T>
concept HasAlpha = requires(T& t, float a) {
    { t.alpha() } -> std::convertible_to<float>;
    t.SetAlpha(a);
};

namespace tween_detail {
struct ColorAccess {
    template <class T>
    static Color Get(T& t) {
        return t.color();
    }
    template <class T>
    static void Set(T& t, Color c) {
        t.SetColor(c);
    }
};
// Opacity: the alpha of its own where there is one, else the colour's alpha channel (the colour
// channels are left as they are at each step).
struct AlphaAccess {
    template <class T>
    static float Get(T& t) {
        if constexpr (HasAlpha<T>)
            return t.alpha();
        else
            return t.color().a;
    }
    template <class T>
    static void Set(T& t, float a) {
        if constexpr (HasAlpha<T>) {
            t.SetAlpha(a);
        } else {
            Color c = t.color();
            c.a = a;
            t.SetColor(c);
        }
    }
};

template <class T, class V, class Access>
class MemberDriver final : public ValueDriver {
public:
    MemberDriver(T& target, V end) : _target(&target), _end(end) {}
    bool Alive() const override { return static_cast<bool>(_target); }
    void Start(bool relative) override {
        _start = Access::Get(*_target);
        if (relative) _end = _start + _end;
        _change = _end - _start;
    }
    void Apply(const Progress& p) override {
        T* t = _target.get();
        if (!t) return;
        Access::Set(*t, p.landing == Landing::End     ? _end
                        : p.landing == Landing::Start ? _start
                                                      : Mix(_start, _change, p.eased));
    }
    InlineForm Inline() const override {
        static_assert(std::is_trivially_copyable_v<V> && sizeof(V) <= sizeof(InlineValues::a));
        InlineForm form;
        form.with = kInlineWrite<&Write>;
        form.target = _target.get();
        std::memcpy(form.values.a, &_start, sizeof(V));
        std::memcpy(form.values.b, &_change, sizeof(V));
        return form;
    }

private:
    static void Write(Object& target, const InlineValues& values, float eased) {
        V start, change;
        std::memcpy(&start, values.a, sizeof(V));
        std::memcpy(&change, values.b, sizeof(V));
        Access::Set(static_cast<T&>(target), Mix(start, change, eased));
    }

    Handle<T> _target;
    V _start{}, _change{}, _end;
};
}  // namespace tween_detail

template <class T>
requires HasColor<T> Tween DOColor(T& target, Color end, float duration) {
    static_assert(std::derived_from<T, Object>, "DOColor animates an engine object");
    Tween tween = Tweens::Instance().MakeDriven<tween_detail::MemberDriver<T, Color, tween_detail::ColorAccess>>(
        duration, target, end);
    return tween.SetTarget(target);
}

template <class T>
requires(HasAlpha<T> || HasColor<T>) Tween DOFade(T& target, float endAlpha, float duration) {
    static_assert(std::derived_from<T, Object>, "DOFade animates an engine object");
    Tween tween = Tweens::Instance().MakeDriven<tween_detail::MemberDriver<T, float, tween_detail::AlphaAccess>>(
        duration, target, endAlpha);
    return tween.SetTarget(target);
}

}  // namespace engine
