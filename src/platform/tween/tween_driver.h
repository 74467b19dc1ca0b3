#pragma once
// The value side of a tween, for the templates in tweens.h and shortcuts.h and for plugins: a
// driver reads the start value when the tween starts and writes the value for each step. The
// tween engine owns the clock, the easing, loops and callbacks.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {
class Object;
}

namespace engine::tween_detail {

// A step that lands exactly on the start or the end of a loop writes that value exactly.
enum class Landing : unsigned char { None, Start, End };

struct Progress {
    float eased = 0;   // eased fraction of this loop (may leave 0..1 for overshooting curves)
    float linear = 0;  // uneased fraction of this loop, 0..1
    Landing landing = Landing::None;
    float overshootOrAmplitude = 0;
    float period = 0;
    float elapsed = 0;   // seconds into this loop
    float duration = 0;  // seconds of one loop
};

// The numbers an inline write reads: usually the start value and the change, of up to four
// floats. Anything else a write needs (an axis, a channel) is in the choice of writer.
struct InlineValues {
    float a[4] = {};
    float b[4] = {};
};

// Writes the value at the eased fraction `eased` of a loop into `target`.
using InlineWriter = void (*)(Object& target, const InlineValues& values, float eased);

struct DrivenStep;
// Steps the run of driven tweens list[i..] that share one writer, up to the first that another
// writer writes, that is off the driven path or that needs more than the quadratic curve and the
// write (its end, another curve); returns that entry's index. See RunOf.
using InlineRun = std::size_t (*)(const std::uint32_t* list, std::size_t i, std::size_t count, DrivenStep* steps,
                                  float seconds);

// Everything the step of a driven tween on the engine's inline path reads, one cache line a tween.
struct alignas(64) DrivenStep {
    float time = 0;  // seconds played past the delay, across loops
    // 1 / duration on the driven path, NaN off it: the one test `time * fastInverse < 1` both
    // confirms the path and sees that the tween is not ending.
    float fastInverse = std::numeric_limits<float>::quiet_NaN();
    // The curve as t * (curveA + curveB * t); curveA NaN: another curve.
    float curveA = 0;
    float curveB = 0;
    Object* object = nullptr;  // the object written
    InlineRun run = nullptr;
    InlineValues values;
};
static_assert(sizeof(DrivenStep) == 64, "one cache line per driven tween on the inline path");

// Entries of the step loop's running lists: a slot, and the path it takes in the top bits.
inline constexpr int kPathShift = 30;
inline constexpr std::uint32_t kSlotMask = (1u << kPathShift) - 1;
inline constexpr std::uint32_t kDrivenTag = 2u << kPathShift;
// How many entries ahead a run fetches the object it will write: far enough that the line has
// come in from memory by then, near enough that it is still there.
inline constexpr std::size_t kFetchAhead = 16;

// The loop of InlineRun for the writer `Write`, which it takes in whole (flattened), so that the
// compiler sees the whole step of a tween and overlaps the steps of several. Runs only while every object
// the run writes is known to be alive (the engine's step loop checks that beforehand).
template <InlineWriter Write>
[[gnu::flatten]] std::size_t RunOf(const std::uint32_t* list, std::size_t i, std::size_t count, DrivenStep* steps,
                                   float seconds) {
    for (; i < count; ++i) {
        const std::uint32_t slot = list[i] ^ kDrivenTag;  // above kSlotMask: another path
        if (slot > kSlotMask) break;
        DrivenStep& d = steps[slot];
        if (d.run != &RunOf<Write>) break;
        if (i + kFetchAhead < count) {
            // As an address only: the object may be gone (null), and a prefetch of nothing is
            // harmless. A transform's placement fields fill its second cache line.
            const auto ahead = reinterpret_cast<std::uintptr_t>(steps[list[i + kFetchAhead] & kSlotMask].object);
            __builtin_prefetch(reinterpret_cast<const void*>(ahead + 64), 1);
        }
        const float time = d.time + seconds;
        const float progress = time * d.fastInverse;
        const float eased = progress * (d.curveA + d.curveB * progress);
        if (!(progress < 1) || std::isnan(eased)) break;  // ending, or another curve
        d.time = time;
        Write(*d.object, d.values, eased);
    }
    return i;
}

// A writer and its run.
struct InlineWrite {
    InlineWriter write = nullptr;
    InlineRun run = nullptr;
};
template <InlineWriter Write>
inline constexpr InlineWrite kInlineWrite{Write, &RunOf<Write>};

// The form of a driver's writes that the engine's step loop runs by itself, without calling the
// driver, for steps that land on neither end of a loop. `target` is the object written: the loop
// stops writing once it is gone.
struct InlineForm {
    InlineWrite with;  // null: the driver has no inline form
    Object* target = nullptr;
    InlineValues values;
};

class ValueDriver {
public:
    ValueDriver() = default;
    ValueDriver(const ValueDriver&) = delete;
    ValueDriver& operator=(const ValueDriver&) = delete;
    virtual ~ValueDriver() = default;
    // False once the object the tween writes has been destroyed; the tween is then killed silently.
    virtual bool Alive() const { return true; }
    // Reads the start value; with `relative` the end value given at creation is an offset from it.
    virtual void Start(bool /*relative*/) {}
    virtual void Apply(const Progress& /*progress*/) {}
    // Asked once, after Start: the inline form of Apply, which must write what Apply writes for a
    // step that lands on neither end. The values it holds may not change afterwards.
    virtual InlineForm Inline() const { return {}; }
};

// A driver kept inside a pooled tween slot, on the heap only when it is too large for the slot.
class DriverBox {
public:
    static constexpr std::size_t kCapacity = 160;

    DriverBox() = default;
    DriverBox(const DriverBox&) = delete;
    DriverBox& operator=(const DriverBox&) = delete;
    ~DriverBox() { Reset(); }

    template <class D, class... Args>
    D& Emplace(Args&&... args) {
        static_assert(std::is_base_of_v<ValueDriver, D>);
        Reset();
        D* driver;
        if constexpr (sizeof(D) <= kCapacity && alignof(D) <= alignof(std::max_align_t)) {
            driver = new (_buffer) D(std::forward<Args>(args)...);
            _onHeap = false;
        } else {
            driver = new D(std::forward<Args>(args)...);
            _onHeap = true;
        }
        _driver = driver;
        return *driver;
    }
    void Reset() {
        if (!_driver) return;
        if (_onHeap)
            delete _driver;
        else
            _driver->~ValueDriver();
        _driver = nullptr;
    }
    ValueDriver* get() const { return _driver; }

private:
    alignas(std::max_align_t) std::byte _buffer[kCapacity];
    ValueDriver* _driver = nullptr;
    bool _onHeap = false;
};

// Interpolation of the plain value types (float, Vector2, Vector3, Color): unclamped, so that
// overshooting curves overshoot.
template <class T>
T Mix(const T& start, const T& change, float eased) {
    return start + change * eased;
}

}  // namespace engine::tween_detail
