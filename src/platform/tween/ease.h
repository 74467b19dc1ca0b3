#pragma once
// Easing curves: map a tween's progress (0 at its start, 1 at its end) to the fraction of the way
// from the start value to the end value. Back and Elastic leave 0..1 on the way; every curve is
// exactly 0 at progress 0 and exactly 1 at progress 1.

#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The easing of tweens that name none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// How far Back curves overshoot, unless a tween sets its own.
inline constexpr float kDefaultOvershoot = 1.70158f;

const char* EaseName(Ease ease);
// The extra settings a curve takes when a tween sets the curve without them: the overshoot for
// Back, the amplitude for Elastic (1), unused (kDefaultOvershoot) for the others.
float DefaultOvershootOrAmplitude(Ease ease);

namespace ease_detail {
inline float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
    if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
    return t -= 2.625f / d, n * t * t + 0.984375f;
}
// Elastic curves: amplitude below 1 is raised to 1; period in fractions of the duration. `shift`
// puts the start of the swing where the curve meets 0 (or 1).
struct ElasticShape {
    float amplitude, shift;
};
inline ElasticShape Elastic(float amplitude, float period) {
    constexpr float tau = 2 * std::numbers::pi_v<float>;
    if (amplitude < 1) return {1, period / 4};
    return {amplitude, period / tau * std::asin(1 / amplitude)};
}
inline float InElastic(float t, float amplitude, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    constexpr float tau = 2 * std::numbers::pi_v<float>;
    const ElasticShape e = Elastic(amplitude, period);
    const float u = t - 1;
    return -e.amplitude * std::exp2(10 * u) * std::sin((u - e.shift) * tau / period);
}
// Not the ease-in curve turned half a turn: with an amplitude above 1 the two differ in phase.
inline float OutElastic(float t, float amplitude, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    constexpr float tau = 2 * std::numbers::pi_v<float>;
    const ElasticShape e = Elastic(amplitude, period);
    return e.amplitude * std::exp2(-10 * t) * std::sin((t - e.shift) * tau / period) + 1;
}
inline float Power(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i) r *= t;
    return r;
}
inline float InPower(float t, int n) { return Power(t, n); }
inline float OutPower(float t, int n) { return 1 - Power(1 - t, n); }
inline float InOutPower(float t, int n) { return t < 0.5f ? Power(2 * t, n) / 2 : 1 - Power(2 - 2 * t, n) / 2; }
}  // namespace ease_detail

// The eased fraction at `progress` (clamped to 0..1). `overshootOrAmplitude` is the overshoot of
// Back curves and the amplitude of Elastic ones; `period` (fractions of the duration) shapes
// Elastic curves, 0 for their default (0.3, or 0.45 for InOutElastic).
inline float EaseEvaluate(Ease ease, float progress, float overshootOrAmplitude = kDefaultOvershoot, float period = 0) {
    using namespace ease_detail;
    constexpr float pi = std::numbers::pi_v<float>;
    const float t = progress <= 0 ? 0.0f : (progress >= 1 ? 1.0f : progress);
    const float s = overshootOrAmplitude;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return t == 1 ? 1 : 1 - std::cos(t * pi / 2);
        case Ease::OutSine:
            return t == 1 ? 1 : std::sin(t * pi / 2);
        case Ease::InOutSine:
            return t == 1 ? 1 : (1 - std::cos(pi * t)) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            return t == 0 ? 0 : std::exp2(10 * t - 10);
        case Ease::OutExpo:
            return t == 1 ? 1 : 1 - std::exp2(-10 * t);
        case Ease::InOutExpo:
            if (t == 0 || t == 1) return t;
            return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt((2 - t) * t);
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
        case Ease::InBack:
            return t == 1 ? 1 : t * t * ((s + 1) * t - s);
        case Ease::OutBack: {
            if (t == 1) return 1;
            const float u = t - 1;
            return 1 + u * u * ((s + 1) * u + s);
        }
        case Ease::InOutBack: {
            if (t == 1) return 1;
            const float k = s * 1.525f;
            const float u = 2 * t;
            if (u < 1) return u * u * ((k + 1) * u - k) / 2;
            const float v = u - 2;
            return (v * v * ((k + 1) * v + k) + 2) / 2;
        }
        case Ease::InElastic:
            return InElastic(t, s, period > 0 ? period : 0.3f);
        case Ease::OutElastic:
            return OutElastic(t, s, period > 0 ? period : 0.3f);
        case Ease::InOutElastic: {
            const float p = period > 0 ? period : 0.45f;
            return t < 0.5f ? InElastic(2 * t, s, p) / 2 : (1 + OutElastic(2 * t - 1, s, p)) / 2;
        }
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    return t;
}

// The same at `elapsed` seconds of a `duration`-second tween (a zero duration reads as finished).
inline float EaseEvaluate(Ease ease, float elapsed, float duration, float overshootOrAmplitude, float period) {
    return EaseEvaluate(ease, duration > 0 ? elapsed / duration : 1.0f, overshootOrAmplitude, period);
}

}  // namespace engine
