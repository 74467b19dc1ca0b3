/*
 * Turns each request into a pooled tween in one pattern: choose a channel or motion shape, hand it
 * with the transform to Tweens::MakeDriven, then bind the tween to that transform. Plain moves,
 * rotations and scales go through the two Drive overloads, and oscillations through Punch and
 * Shake, which first bring their settings into range. DOJump makes its driver directly. The
 * returned handle can still be configured, because the start value is read later, when the tween
 * starts.
 */
#include "platform/tween/shortcuts.h"

#include <algorithm>
#include <cmath>

#include "platform/tween/internal/drivers.h"

namespace engine {

using tween_detail::Channel;
using tween_detail::JumpDriver;
using tween_detail::OscillationDriver;
using tween_detail::TransformDriver;

namespace {

// Single-axis callers put their number in end.x and pass the axis as 0, 1 or 2 for x, y or z.
// Whole-vector callers leave the axis at 0.
Tween Drive(Transform& transform, float duration, Channel channel, Vector3 end, int axis = 0) {
    Tween tween = Tweens::Instance().MakeDriven<TransformDriver>(duration, transform, channel, end, axis);
    // SetTarget returns a reference to the local handle, so the return copies it. The copy carries
    // the same slot and generation and therefore names the same tween.
    return tween.SetTarget(transform);
}

Tween Drive(Transform& transform, float duration, Channel channel, Quaternion end) {
    Tween tween = Tweens::Instance().MakeDriven<TransformDriver>(duration, transform, channel, end);
    return tween.SetTarget(transform);
}

// Turning points over the whole duration at `vibrato` a second; at least one.
int Turns(int vibrato, float duration) {
    // A vibrato below 1 counts as 1, and an infinite or NaN duration counts as 0, so that lround
    // gets a usable number.
    const float turns = static_cast<float>(std::max(vibrato, 1)) * (std::isfinite(duration) ? duration : 0.0f);
    // Halves round away from zero: 10 a second over 0.25 s is 2.5, giving 3 turns. Over 0.04 s it
    // is 0.4, which rounds to 0 and is raised to 1; over 2000 s it is 20000, cut to 10000.
    return std::clamp(static_cast<int>(std::lround(turns)), 1, 10000);
}

// Uses the full turn count as its points, where Shake holds one back.
Tween Punch(Transform& transform, Channel channel, Vector3 punch, float duration, int vibrato, float elasticity) {
    OscillationDriver::Shape shape;
    shape.shake = false;
    shape.strength = punch;
    shape.points = Turns(vibrato, duration);
    // The finite test comes first because clamp would let NaN through. NaN and infinities become
    // 1, the default in the header.
    shape.elasticity = std::isfinite(elasticity) ? std::clamp(elasticity, 0.0f, 1.0f) : 1.0f;
    Tween tween = Tweens::Instance().MakeDriven<OscillationDriver>(duration, transform, channel, shape);
    return tween.SetTarget(transform);
}

// With vibrato 10 over 1 s there are 10 turns: 9 random points and the return. A single turn would
// leave 0 points, so the count is held at 1.
Tween Shake(Transform& transform, Channel channel, float duration, Vector3 strength, int vibrato, float randomness,
            bool fadeOut) {
    OscillationDriver::Shape shape;
    shape.shake = true;
    shape.strength = strength;
    // The last of the turns is the return to the start.
    shape.points = std::max(Turns(vibrato, duration) - 1, 1);
    // Finite values are held to 0..180, so 200 becomes 180 and -20 becomes 0. Others fall back to
    // 90, the header's default.
    shape.randomness = std::isfinite(randomness) ? std::clamp(randomness, 0.0f, 180.0f) : 90.0f;
    shape.fadeOut = fadeOut;
    Tween tween = Tweens::Instance().MakeDriven<OscillationDriver>(duration, transform, channel, shape);
    return tween.SetTarget(transform);
}

Vector3 All(float v) { return {v, v, v}; }

}  // namespace

Tween DOMove(Transform& t, Vector3 end, float duration) { return Drive(t, duration, Channel::Position, end); }
// The target travels in the first component whatever the axis: DOMoveY to 5 passes {5, 0, 0} with
// axis 1. The zeros are filler, not coordinates.
Tween DOMoveX(Transform& t, float end, float duration) {
    return Drive(t, duration, Channel::PositionAxis, {end, 0, 0}, 0);
}
Tween DOMoveY(Transform& t, float end, float duration) {
    return Drive(t, duration, Channel::PositionAxis, {end, 0, 0}, 1);
}
Tween DOMoveZ(Transform& t, float end, float duration) {
    return Drive(t, duration, Channel::PositionAxis, {end, 0, 0}, 2);
}
Tween DOLocalMove(Transform& t, Vector3 end, float duration) { return Drive(t, duration, Channel::LocalPosition, end); }
Tween DOLocalMoveX(Transform& t, float end, float duration) {
    return Drive(t, duration, Channel::LocalPositionAxis, {end, 0, 0}, 0);
}
Tween DOLocalMoveY(Transform& t, float end, float duration) {
    return Drive(t, duration, Channel::LocalPositionAxis, {end, 0, 0}, 1);
}
Tween DOLocalMoveZ(Transform& t, float end, float duration) {
    return Drive(t, duration, Channel::LocalPositionAxis, {end, 0, 0}, 2);
}

// The angles are passed on as angles, not turned into a quaternion, since a quaternion cannot tell
// 360 degrees from 0 and a relative full turn would be lost.
Tween DORotate(Transform& t, Vector3 eulerAngles, float duration) {
    return Drive(t, duration, Channel::EulerRotation, eulerAngles);
}
Tween DOLocalRotate(Transform& t, Vector3 eulerAngles, float duration) {
    return Drive(t, duration, Channel::LocalEulerRotation, eulerAngles);
}
// The Quaternion argument selects the second Drive overload, which has no axis.
Tween DORotateQuaternion(Transform& t, Quaternion end, float duration) {
    return Drive(t, duration, Channel::Rotation, end);
}
Tween DOLocalRotateQuaternion(Transform& t, Quaternion end, float duration) {
    return Drive(t, duration, Channel::LocalRotation, end);
}

Tween DOScale(Transform& t, Vector3 end, float duration) { return Drive(t, duration, Channel::LocalScale, end); }
// One number scales the axes alike: 2 becomes {2, 2, 2}.
Tween DOScale(Transform& t, float end, float duration) { return Drive(t, duration, Channel::LocalScale, All(end)); }

Tween DOPunchPosition(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(t, Channel::LocalPosition, punch, duration, vibrato, elasticity);
}
// The punch is in Euler degrees although it acts on the quaternion channel LocalRotation, not on
// LocalEulerRotation.
Tween DOPunchRotation(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(t, Channel::LocalRotation, punch, duration, vibrato, elasticity);
}
Tween DOPunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(t, Channel::LocalScale, punch, duration, vibrato, elasticity);
}

// Duration comes before strength here, the reverse of the punches. Both are floats in this
// overload, so swapped arguments would still compile.
Tween DOShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(t, Channel::LocalPosition, duration, All(strength), vibrato, randomness, fadeOut);
}
Tween DOShakePosition(Transform& t, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(t, Channel::LocalPosition, duration, strength, vibrato, randomness, fadeOut);
}
Tween DOShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(t, Channel::LocalRotation, duration, All(strength), vibrato, randomness, fadeOut);
}
Tween DOShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(t, Channel::LocalRotation, duration, strength, vibrato, randomness, fadeOut);
}
Tween DOShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(t, Channel::LocalScale, duration, All(strength), vibrato, randomness, fadeOut);
}
Tween DOShakeScale(Transform& t, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(t, Channel::LocalScale, duration, strength, vibrato, randomness, fadeOut);
}

// Needs no channel, as the driver works on the world position. The jump height and count are
// passed on as given.
Tween DOJump(Transform& t, Vector3 end, float jumpPower, int numJumps, float duration) {
    Tween tween = Tweens::Instance().MakeDriven<JumpDriver>(duration, t, end, jumpPower, numJumps);
    return tween.SetTarget(t);
}

}  // namespace engine
