#pragma once
// A callable kept like std::function, but with room of its own for `Capacity` bytes of captures:
// a lambda that captures a few handles and a position (a tween's completion, a delayed call) is
// stored in place, where std::function puts everything larger than two pointers, or anything not
// trivially copyable (a handle), on the heap. Larger callables still work; they go on the heap.
//
//     InplaceFunction<void()> done = [moved = Handle<Transform>(item), landing] { ... };
//
// A callable is kept in place only when it moves without throwing (handles do, even captured
// const, which copies them).
//
// Copyable and movable; a moved-from function is empty. Calling an empty one throws
// std::bad_function_call, as std::function does. An empty std::function or a null function
// pointer makes an empty function.

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Capacity = 32>
class InplaceFunction;

namespace inplace_detail {
template <class T>
struct Nullable : std::bool_constant<std::is_pointer_v<T> || std::is_member_pointer_v<T>> {};
template <class S>
struct Nullable<std::function<S>> : std::true_type {};
template <class S, std::size_t C>
struct Nullable<InplaceFunction<S, C>> : std::true_type {};
}  // namespace inplace_detail

template <class R, class... A, std::size_t Capacity>
class InplaceFunction<R(A...), Capacity> {
    // Kept in place when it fits, is aligned no stricter than a pointer and moves without throwing.
    template <class F>
    static constexpr bool kInPlace = sizeof(F) <= Capacity &&
                                     alignof(F) <= alignof(void*) && std::is_nothrow_move_constructible_v<F>;

public:
    InplaceFunction() noexcept = default;
    InplaceFunction(std::nullptr_t) noexcept {}

    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, InplaceFunction> &&
             !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, A...>) InplaceFunction(F&& f) {
        using D = std::decay_t<F>;
        if constexpr (inplace_detail::Nullable<D>::value)
            if (!f) return;
        if constexpr (kInPlace<D>) {
            ::new (static_cast<void*>(_storage)) D(std::forward<F>(f));
            _ops = &kInPlaceOps<D>;
        } else {
            ::new (static_cast<void*>(_storage)) D*(new D(std::forward<F>(f)));
            _ops = &kOnHeapOps<D>;
        }
    }

    InplaceFunction(const InplaceFunction& other) : _ops(other._ops) {
        if (_ops) _ops->copy(other._storage, _storage);
    }
    InplaceFunction(InplaceFunction&& other) noexcept : _ops(other._ops) {
        if (_ops) {
            _ops->move(other._storage, _storage);
            other._ops = nullptr;
        }
    }
    InplaceFunction& operator=(const InplaceFunction& other) {
        if (this != &other) *this = InplaceFunction(other);
        return *this;
    }
    InplaceFunction& operator=(InplaceFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            if (other._ops) {
                other._ops->move(other._storage, _storage);
                _ops = std::exchange(other._ops, nullptr);
            }
        }
        return *this;
    }
    InplaceFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    template <class F>
    requires std::is_constructible_v<InplaceFunction, F&&> &&
        (!std::is_same_v<std::remove_cvref_t<F>, InplaceFunction>)InplaceFunction&
        operator=(F&& f) {
        return *this = InplaceFunction(std::forward<F>(f));
    }
    ~InplaceFunction() { Reset(); }

    explicit operator bool() const noexcept { return _ops != nullptr; }
    friend bool operator==(const InplaceFunction& f, std::nullptr_t) noexcept { return !f; }

    // Calls the callable, which may change its own state (as std::function's does).
    R operator()(A... args) const {
        if (!_ops) throw std::bad_function_call();
        return _ops->invoke(const_cast<unsigned char*>(_storage), std::forward<A>(args)...);
    }

private:
    struct Ops {
        R (*invoke)(void* storage, A&&... args);
        void (*copy)(const void* from, void* to);
        void (*move)(void* from, void* to) noexcept;  // leaves `from` destroyed
        void (*destroy)(void* storage) noexcept;
    };

    template <class D>
    static constexpr Ops kInPlaceOps = {
        [](void* s, A&&... args) -> R { return std::invoke(*static_cast<D*>(s), std::forward<A>(args)...); },
        [](const void* from, void* to) { ::new (to) D(*static_cast<const D*>(from)); },
        [](void* from, void* to) noexcept {
            ::new (to) D(std::move(*static_cast<D*>(from)));
            static_cast<D*>(from)->~D();
        },
        [](void* s) noexcept { static_cast<D*>(s)->~D(); },
    };
    template <class D>
    static constexpr Ops kOnHeapOps = {
        [](void* s, A&&... args) -> R { return std::invoke(**static_cast<D**>(s), std::forward<A>(args)...); },
        [](const void* from, void* to) { ::new (to) D*(new D(**static_cast<D* const*>(from))); },
        [](void* from, void* to) noexcept { ::new (to) D*(*static_cast<D**>(from)); },
        [](void* s) noexcept { delete *static_cast<D**>(s); },
    };

    void Reset() noexcept {
        if (_ops) std::exchange(_ops, nullptr)->destroy(_storage);
    }

    static_assert(Capacity >= sizeof(void*), "room for at least the pointer of a callable on the heap");
    alignas(void*) unsigned char _storage[Capacity];
    const Ops* _ops = nullptr;
};

}  // namespace engine
