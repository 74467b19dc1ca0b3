#pragma once
// Direct access to the Android vibrator service.

#include <cstdint>

namespace Utility {

class Vibration {
public:
    Vibration() = delete;

    // Runs the vibrator for `milliseconds` (> 0; the service refuses other durations).
    static void Vibrate(std::int64_t milliseconds);
    static bool HasVibrator() { return true; }
    static bool isAndroid() { return true; }
};

}  // namespace Utility
