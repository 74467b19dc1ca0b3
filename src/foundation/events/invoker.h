#pragma once
// Invokers hold an event's subscribers and dispatch to them from an argument array, which is how
// the registry reaches every event whatever its types.
//
// `Invoker<>` holds notification callbacks without arguments. `Invoker<T0, ..., Tn-1>` (n = 1 to
// 6) holds notification callbacks taking (T0 ... Tn-1) in `Action` and query functions taking
// (T0 ... Tn-2) and returning Tn-1 in `Func`.

#include <any>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/events/subscribers.h"

namespace Events {

// Arguments of one dispatch, element i holding a value of the event's i-th type. Values are copied
// in and copied out: subscribers never see the publisher's variables.
using ObjectArray = std::vector<std::any>;

// Raised by Provoke on an invoker that has no query functions.
class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace Events

class BaseInvoker {
public:
    virtual ~BaseInvoker() = default;
    // Runs the notification callbacks with the arguments unpacked from `args`. An element of the
    // wrong type raises std::bad_any_cast, a missing element std::out_of_range.
    virtual void Invoke(const Events::ObjectArray& args) = 0;
    // Runs the query functions and returns the last one's result, or an empty value when none
    // answered.
    virtual std::any Provoke(const Events::ObjectArray& args) = 0;
    // Whether Invoke would reach a notification callback now.
    virtual bool HasActions() const = 0;
};

namespace Events {
namespace detail {

template <class T>
T ArgumentAt(const ObjectArray& args, std::size_t index) {
    if (index >= args.size())
        throw std::out_of_range("event argument " + std::to_string(index) + " is missing (" +
                                std::to_string(args.size()) + " given)");
    return std::any_cast<const T&>(args[index]);
}

template <class... T>
using Last = typename decltype((std::type_identity<T>{}, ...))::type;

// R(T0 ... Tn-2) for the pack T0 ... Tn-1 with R = Tn-1.
template <class Tuple, class Indices>
struct QuerySignature;
template <class... T, std::size_t... I>
struct QuerySignature<std::tuple<T...>, std::index_sequence<I...>> {
    using type = Last<T...>(std::tuple_element_t<I, std::tuple<T...>>...);
};
template <class... T>
using QueryOf = typename QuerySignature<std::tuple<T...>, std::make_index_sequence<sizeof...(T) - 1>>::type;

}  // namespace detail

// Final: an event tells its own invoker from the registry's entry by its exact type.
template <class... T>
class Invoker final : public BaseInvoker {
    static_assert(sizeof...(T) >= 1 && sizeof...(T) <= 6, "an invoker takes 0 to 6 types");
    static_assert((!std::is_reference_v<T> && ...), "event values are copied: use values, pointers or handles");

public:
    Subscribers<void(T...)> Action;
    Subscribers<detail::QueryOf<T...>> Func;

    bool HasActions() const override { return !Action.Empty(); }

    void Invoke(const ObjectArray& args) override {
        if (Action.Empty()) return;
        InvokeWith(args, std::index_sequence_for<T...>{});
    }

    std::any Provoke(const ObjectArray& args) override {
        if (Func.Empty()) return {};
        auto result = ProvokeWith(args, std::make_index_sequence<sizeof...(T) - 1>{});
        if (!result) return {};
        return std::any(std::move(*result));
    }

private:
    template <std::size_t... I>
    void InvokeWith(const ObjectArray& args, std::index_sequence<I...>) {
        Action.Invoke(detail::ArgumentAt<T>(args, I)...);
    }
    template <std::size_t... I>
    auto ProvokeWith(const ObjectArray& args, std::index_sequence<I...>) {
        using Types = std::tuple<T...>;
        return Func.Invoke(detail::ArgumentAt<std::tuple_element_t<I, Types>>(args, I)...);
    }
};

template <>
class Invoker<> final : public BaseInvoker {
public:
    Subscribers<void()> Action;

    bool HasActions() const override { return !Action.Empty(); }
    void Invoke(const ObjectArray&) override { Action.Invoke(); }
    std::any Provoke(const ObjectArray&) override {
        throw NotImplementedError("an invoker without types has no query functions");
    }
};

}  // namespace Events
