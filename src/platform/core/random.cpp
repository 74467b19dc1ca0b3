#include "platform/core/random.h"

#include <random>

namespace engine::Random {
namespace {
std::mt19937 s_generator{12345u};

// Uniform in [0, 1], both ends reachable.
float Unit() {
    return static_cast<float>(static_cast<double>(s_generator()) / static_cast<double>(std::mt19937::max()));
}
}  // namespace

void InitState(std::uint32_t seed) { s_generator.seed(seed); }

int Range(int min, int max) {
    if (max <= min) return min;
    // Rejection sampling keeps the draw exactly uniform and independent of the library.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t r;
    do r = s_generator();
    while (r >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

float Range(float min, float max) { return min + (max - min) * Unit(); }

float value() { return Unit(); }

Vector3 insideUnitSphere() {
    for (;;) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector2 insideUnitCircle() {
    for (;;) {
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 onUnitSphere() {
    for (;;) {
        Vector3 p = insideUnitSphere();
        if (p.sqrMagnitude() > 1e-4f) return p.normalized();
    }
}

Quaternion rotation() { return Quaternion::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f)); }

}  // namespace engine::Random
