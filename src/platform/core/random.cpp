/*
 * Serves draws from one shared generator, with a queue of prepared values in front of it for each
 * number type. Both Range overloads try their own queue first and reach the generator only when it
 * is empty. The vector, rotation and value() draws are built on the float Range, so they use up
 * queued floats too.
 */
#include "platform/core/random.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <random>
#include <string>

#include "platform/core/log.h"

namespace engine::Random {
namespace {
std::mt19937 s_generator{12345u};
std::deque<int> s_queuedInts;
std::deque<float> s_queuedFloats;

// Uniform in [0, 1], both ends reachable.
float Unit() {
    return static_cast<float>(static_cast<double>(s_generator()) / static_cast<double>(std::mt19937::max()));
}

// The next queued value, or nothing when the queue is empty. A value outside [low, high] (both
// ends included) is a mistake in the caller's script: logged and clamped.
template <typename T>
std::optional<T> TakeQueued(std::deque<T>& queue, T low, T high, const char* range) {
    if (queue.empty()) return std::nullopt;
    const T value = queue.front();
    queue.pop_front();
    if (!(value >= low && value <= high)) {
        Log::Error("Random: the queued draw " + std::to_string(value) + " is outside " + range + " [" +
                   std::to_string(low) + ", " + std::to_string(high) + "]; clamped into it");
        return std::clamp(value, low, high);
    }
    return value;
}
}  // namespace

void InitState(std::uint32_t seed) {
    s_generator.seed(seed);
    s_queuedInts.clear();
    s_queuedFloats.clear();
}

int Range(int min, int max) {
    if (max <= min) return min;
    // TakeQueued wants an inclusive upper end, hence max - 1, which cannot overflow because max >
    // min here.
    if (auto queued = TakeQueued(s_queuedInts, min, max - 1, "the whole-number range")) return *queued;
    // Rejection sampling keeps the draw exactly uniform and independent of the library.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Largest multiple of span within 2^32; keeping draws above it would favour small remainders.
    // For Range(0, 10), 2^32 % 10 is 6, so limit is 4294967290 and the top 6 values are redrawn.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t r;
    do r = s_generator();
    while (r >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

float Range(float min, float max) {
    // std::clamp needs low <= high, while min and max may come in either order.
    if (auto queued = TakeQueued(s_queuedFloats, std::min(min, max), std::max(min, max), "the range")) return *queued;
    return min + (max - min) * Unit();
}

float value() { return Range(0.0f, 1.0f); }

Vector3 insideUnitSphere() {
    for (;;) {
        // An attempt takes three floats, x first, and a miss discards them: queued 1, 1, 1 has
        // squared length 3, so three more are taken.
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
        // Redraws points within 0.01 of the centre, too short to normalize well.
        if (p.sqrMagnitude() > 1e-4f) return p.normalized();
    }
}

Quaternion rotation() { return Quaternion::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f)); }

void QueueIntDraws(std::initializer_list<int> values) { s_queuedInts.insert(s_queuedInts.end(), values); }

void QueueFloatDraws(std::initializer_list<float> values) { s_queuedFloats.insert(s_queuedFloats.end(), values); }

std::size_t QueuedDraws() { return s_queuedInts.size() + s_queuedFloats.size(); }

}  // namespace engine::Random
