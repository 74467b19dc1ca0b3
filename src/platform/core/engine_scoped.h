#pragma once
// Class-wide state that lives as long as one engine: a singleton's `Instance`, a class-wide event,
// a registry of pools. Such state resets whenever an engine starts or ends, so that every engine
// starts clean. Each holder puts itself on the reset list when it is constructed: a field declared
// in a header resets even in a program that links none of the source files around it.
//
//     static inline engine::EngineScoped<engine::Handle<GameManager>> Instance;   // empty again
//     static inline engine::EngineScoped<bool> CanLoad{true};                     // true again
//
// Platform state that belongs to the running engine (physics, tweens, the screen, the SDK
// stand-ins) is an engine service instead and goes with its engine. Main thread only.

#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

namespace engine {

class Engine;

// Base of everything that resets with the engine. Construction lists the object, destruction
// takes it off the list; a copy is listed on its own. A reset must not destroy other listed
// objects.
class ResetWithEngine {
public:
    ResetWithEngine(const ResetWithEngine&) noexcept : ResetWithEngine() {}
    ResetWithEngine& operator=(const ResetWithEngine&) noexcept { return *this; }

protected:
    ResetWithEngine() noexcept;
    virtual ~ResetWithEngine();
    // Back to the state of a program that has not run an engine yet.
    virtual void ResetForEngine() = 0;

private:
    friend class Engine;
    // Every listed object, in the order they were constructed.
    static void ResetAll();
    ResetWithEngine* _previous = nullptr;
    ResetWithEngine* _next = nullptr;
};

// A class-wide value of class type that reads as its initial value with every fresh engine. It is
// the value itself (it derives from T), so code uses it as it would a plain T.
template <class T>
class EngineScoped final : public T, private ResetWithEngine {
public:
    // Resets to T{}.
    EngineScoped() requires std::default_initializable<T>
    = default;
    // Resets to a copy of `initial`.
    explicit EngineScoped(T initial) requires std::copy_constructible<T> : T(initial), _initial(std::move(initial)) {}
    EngineScoped(const EngineScoped&) = delete;
    EngineScoped& operator=(const EngineScoped&) = delete;
    using T::operator=;

    T& value() { return *this; }
    const T& value() const { return *this; }

private:
    void ResetForEngine() override {
        if constexpr (std::copy_constructible<T>) {
            if (_initial) {
                value() = T(*_initial);
                return;
            }
        }
        value() = T{};
    }
    std::optional<T> _initial;
};

// The same for a number, a flag or a pointer.
template <class T>
requires std::is_scalar_v<T>
class EngineScoped<T> final : private ResetWithEngine {
public:
    EngineScoped(T initial = T{}) : _value(initial), _initial(initial) {}
    EngineScoped(const EngineScoped&) = delete;
    EngineScoped& operator=(const EngineScoped&) = delete;
    EngineScoped& operator=(T value) {
        _value = value;
        return *this;
    }
    operator T() const { return _value; }
    T& value() { return _value; }
    T value() const { return _value; }

private:
    void ResetForEngine() override { _value = _initial; }
    T _value;
    T _initial;
};

}  // namespace engine
