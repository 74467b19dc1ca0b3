#pragma once
// The value side of a tween, for the templates in tweens.h and shortcuts.h and for plugins: a
// driver reads the start value when the tween starts and writes the value for each step. The
// tween engine owns the clock, the easing, loops and callbacks.

#include <cstddef>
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

// The form of a driver's writes that the engine's step loop runs by itself, without calling the
// driver, for steps that land on neither end of a loop. `target` is the object written: the loop
// stops writing once it is gone.
struct InlineForm {
    InlineWriter write = nullptr;  // null: the driver has no inline form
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
