#pragma once
// A callback that can be compared, so that a subscriber can be removed by naming it again:
// `StopListening({this, &Coins::OnCollect})` removes what `StartListening({this, &Coins::OnCollect})`
// added.
//
// Equality:
// - a bound member function equals every callback bound to the same object and the same method;
// - a plain function (also a lambda without captures) equals every callback made from it;
// - any other callable (a capturing lambda, a function object) equals only the copies of the
//   callback that wrapped it, so keep that callback to unsubscribe it.
//
// A member function bound to an engine object (a component) is held through a handle: once the
// object is destroyed the callback is no longer live and subscriber lists skip it, so a forgotten
// unsubscription cannot call into freed memory.

#include <cassert>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/core/object.h"

namespace Events {

template <class Signature>
class Callback;

template <class R, class... A>
class Callback<R(A...)> {
public:
    using Result = R;

    Callback() = default;
    Callback(std::nullptr_t) {}

    Callback(R (*function)(A...)) {
        if (function) _model = std::make_shared<FunctionModel>(function);
    }

    template <class T, class M>
    requires std::is_member_function_pointer_v<M> && std::is_invocable_r_v<R, M, T*, A...> Callback(T* target,
                                                                                                    M method) {
        if (target && method) _model = std::make_shared<MemberModel<T, M>>(target, method);
    }

    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Callback> && !std::is_same_v<std::decay_t<F>, R (*)(A...)> &&
             !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t> && std::is_invocable_r_v<R, F&, A...>)
        Callback(F&& callable) {
        if constexpr (std::is_convertible_v<F, R (*)(A...)>)
            _model = std::make_shared<FunctionModel>(static_cast<R (*)(A...)>(callable));
        else
            _model = std::make_shared<CallableModel<std::decay_t<F>>>(std::forward<F>(callable));
    }

    explicit operator bool() const { return _model != nullptr; }
    // False when empty or when the bound engine object has been destroyed.
    bool IsLive() const { return _model && _model->Live(); }

    // Calls a live callback. Asserts that it is live; callers check IsLive() first.
    R operator()(A... args) const {
        assert(_model && "called an empty callback");
        return _model->Call(std::forward<A>(args)...);
    }

    friend bool operator==(const Callback& a, const Callback& b) {
        if (!a._model || !b._model) return a._model == b._model;
        return a._model->Same(*b._model);
    }

private:
    struct Model {
        virtual ~Model() = default;
        virtual R Call(A... args) const = 0;
        virtual bool Live() const { return true; }
        virtual bool Same(const Model& other) const = 0;
    };

    struct FunctionModel final : Model {
        explicit FunctionModel(R (*f)(A...)) : function(f) {}
        R Call(A... args) const override { return function(std::forward<A>(args)...); }
        bool Same(const Model& other) const override {
            auto* o = dynamic_cast<const FunctionModel*>(&other);
            return o && o->function == function;
        }
        R (*function)(A...);
    };

    template <class T, class M>
    struct MemberModel final : Model {
        static constexpr bool kEngineObject = std::is_base_of_v<engine::Object, std::remove_const_t<T>>;
        using Guard = std::conditional_t<kEngineObject, engine::Handle<std::remove_const_t<T>>, std::monostate>;

        MemberModel(T* t, M m) : target(t), method(m) {
            if constexpr (kEngineObject) guard = Guard(t);
        }
        R Call(A... args) const override { return std::invoke(method, target, std::forward<A>(args)...); }
        bool Live() const override {
            if constexpr (kEngineObject) return guard.get() != nullptr;
            return true;
        }
        bool Same(const Model& other) const override {
            auto* o = dynamic_cast<const MemberModel*>(&other);
            return o && o->target == target && o->method == method;
        }
        T* target;
        M method;
        Guard guard{};
    };

    template <class F>
    struct CallableModel final : Model {
        template <class G>
        explicit CallableModel(G&& g) : callable(std::forward<G>(g)) {}
        R Call(A... args) const override { return std::invoke(callable, std::forward<A>(args)...); }
        bool Same(const Model& other) const override { return this == &other; }
        mutable F callable;
    };

    std::shared_ptr<const Model> _model;
};

}  // namespace Events
