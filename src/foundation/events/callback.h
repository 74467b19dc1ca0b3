#pragma once
// A callback that can be compared, so that a subscriber can be removed by naming it again:
// `StopListening({this, &Coins::OnCollect})` removes what `StartListening({this, &Coins::OnCollect})`
// added.
//
// Equality:
// - a bound member function equals every callback bound to the same object and the same method,
//   whether the object pointer was a base or a derived one;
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

    // The target is held as a pointer to the class that declares the method, so `{this, &Sheep::Arrived}`
    // in a derived class and `{this, &Agent::Arrived}` in its base name the same subscription.
    template <class T, class M>
    requires std::is_member_function_pointer_v<M> && std::is_invocable_r_v<R, M, T*, A...> Callback(T* target,
                                                                                                    M method) {
        using C = std::conditional_t<std::is_const_v<T>, const MemberClass<M>, MemberClass<M>>;
        C* declaring = target;
        if (target && method) _model = std::make_shared<MemberModel<C, M>>(declaring, method, target);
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

    template <class M>
    struct MemberClassOf;
    template <class F, class C>
    struct MemberClassOf<F C::*> {
        using type = C;
    };
    template <class M>
    using MemberClass = typename MemberClassOf<M>::type;

    // Watches the target when it is an engine object, judged by the type it was bound through: the
    // method may come from a base that is not one.
    struct Guard {
        template <class T>
        explicit Guard(T* target) {
            if constexpr (std::is_base_of_v<engine::Object, std::remove_const_t<T>>) {
                handle = engine::HandleBase(static_cast<const engine::Object*>(target));
                watching = true;
            }
        }
        bool Live() const { return !watching || handle.object() != nullptr; }
        engine::HandleBase handle;
        bool watching = false;
    };

    // Same is exact: a virtual method named through an overriding class is another member pointer
    // type than the base's, so the two are different callbacks.
    template <class C, class M>
    struct MemberModel final : Model {
        template <class T>
        MemberModel(C* t, M m, T* bound) : target(t), method(m), guard(bound) {}
        R Call(A... args) const override { return std::invoke(method, target, std::forward<A>(args)...); }
        bool Live() const override { return guard.Live(); }
        bool Same(const Model& other) const override {
            auto* o = dynamic_cast<const MemberModel*>(&other);
            return o && o->target == target && o->method == method;
        }
        C* target;
        M method;
        Guard guard;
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
