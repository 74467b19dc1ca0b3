#pragma once
// Haptic feedback on a platform without a motor: every request is recorded instead of felt, so
// that tests can count them and a front end can show them. The record starts empty with every
// engine; it keeps the latest 1024 requests at least (once full, the older half is dropped) and
// counts all of them.

#include <cstdint>
#include <vector>

namespace engine {

enum class HapticKind {
    LightImpact,
    MediumImpact,
    Transient,  // intensity and sharpness, 0 to 1 each
    Vibrate,    // the Android vibrator, for `milliseconds`
    CancelVibration,
};

struct HapticEvent {
    HapticKind kind;
    float intensity = 0;            // Transient only
    float sharpness = 0;            // Transient only
    std::int64_t milliseconds = 0;  // Vibrate only
    double time = 0;                // real seconds since the engine started
    std::int64_t frame = 0;         // engine frame in which it was asked for
};

// The haptics package: short impacts and a transient pulse.
class Haptics {
public:
    Haptics() = delete;

    static void LightImpact();
    static void MediumImpact();
    // Intensity and sharpness outside 0 to 1 are clamped; NaN reads as 0 (with a warning).
    static void Transient(float intensity, float sharpness);

    // The latest requests (512 to 1024 of them once that many were made), the vibrator's
    // included, in order.
    static const std::vector<HapticEvent>& Events();
    // Every request of that kind since the engine started or the last Clear.
    static int Count(HapticKind kind);
    static void Clear();
};

// The Android vibrator service, reached through the runtime bridge.
class AndroidVibrator {
public:
    AndroidVibrator() = delete;

    // A duration of 0 or less is refused with a warning, as the service would.
    static void Vibrate(std::int64_t milliseconds);
    static void Cancel();
    static bool HasVibrator() { return true; }
};

}  // namespace engine
