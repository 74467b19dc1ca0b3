#pragma once
// Typed events and revents, usually held in static fields of the publishing class:
//
//     static inline Events::Event<engine::Vector3, std::optional<float>> OnCoinCollect;
//     OnCoinCollect.StartListening({this, &Counter::OnCollect});   // when enabled
//     OnCoinCollect.StopListening({this, &Counter::OnCollect});    // when disabled
//     OnCoinCollect.TriggerEvent(position, std::nullopt);
//
// `Event<T0 ... Tn-1>` (n = 0 to 5) is a broadcast to callbacks taking (T0 ... Tn-1).
// `Revent<T0 ... Tn-2, TResult>` (1 to 6 types) is a query to functions taking (T0 ... Tn-2) and
// returning TResult; triggering returns the last subscriber's answer, or empty.
//
// Subscribers run in subscription order; a subscriber's exception reaches the publisher and the
// later subscribers of that trigger do not run. Subscribers are held until they are removed, so
// components subscribe when enabled and unsubscribe when disabled.

#include <memory>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "foundation/events/event_manager.h"

namespace Events {

template <class... T>
class Event : public BaseEvent {
    static_assert(sizeof...(T) <= 5, "an event takes 0 to 5 argument types");

public:
    using Listener = Callback<void(T...)>;

    Event() = default;
    Event(const Event& other) : BaseEvent(other) {}

    void StartListening(const Listener& call) {
        if (!_invoker) _invoker = std::make_shared<Invoker<T...>>();
        _invoker->Action.Add(call);
        EventManager::AddCall(Name, *this, _invoker);
    }

    // Removes the last subscription equal to `call`. On an event that never had a subscriber this
    // does nothing (it stays unregistered).
    void StopListening(const Listener& call) {
        if (!_invoker) return;
        _invoker->Action.Remove(call);
        EventManager::RemoveCall(Name, _invoker);
    }

    // Whether a trigger would reach a subscriber now.
    bool HasListeners() const { return EventManager::HasListeners(Name); }

    void TriggerEvent(T... args) const {
        if constexpr (sizeof...(T) == 0) {
            EventManager::Invoke(Name);
        } else {
            // Held for the call: a subscriber may re-point the entry while it runs.
            const std::shared_ptr<BaseInvoker> call = Registered(Name);
            if (!call) return;
            // An entry of this event's own types takes the values as they are, without boxing
            // them; one re-pointed by name to other types unpacks (and refuses) them from an array.
            BaseInvoker& invoker = *call;
            if (typeid(invoker) == typeid(Invoker<T...>))
                static_cast<Invoker<T...>&>(invoker).Action.Invoke(std::move(args)...);
            else
                invoker.Invoke(ObjectArray{std::any(std::move(args))...});
        }
    }

private:
    void ForgetSubscribers() override { _invoker.reset(); }
    std::shared_ptr<Invoker<T...>> _invoker;
};

namespace detail {

template <class InvokerType, class Signature>
class ReventOf;

template <class InvokerType, class R, class... A>
class ReventOf<InvokerType, R(A...)> : public BaseEvent {
public:
    using Listener = Callback<R(A...)>;

    ReventOf() = default;
    ReventOf(const ReventOf& other) : BaseEvent(other) {}

    void StartListening(const Listener& call) {
        if (!_invoker) _invoker = std::make_shared<InvokerType>();
        _invoker->Func.Add(call);
        EventManager::AddCall(Name, *this, _invoker);
    }

    void StopListening(const Listener& call) {
        if (!_invoker) return;
        _invoker->Func.Remove(call);
        EventManager::RemoveCall(Name, _invoker);
    }

    // The last subscriber's answer; empty when nobody answered. Raises std::bad_any_cast when the
    // name's entry was re-pointed to a query of another result type.
    std::optional<R> TriggerEvent(A... args) const {
        const std::shared_ptr<BaseInvoker> call = Registered(Name);
        if (!call) return std::nullopt;
        // As Event::TriggerEvent: the answer of an entry of this query's own types is not boxed.
        BaseInvoker& invoker = *call;
        if (typeid(invoker) == typeid(InvokerType))
            return static_cast<InvokerType&>(invoker).Func.Invoke(std::move(args)...);
        std::any result;
        if constexpr (sizeof...(A) == 0)
            result = invoker.Provoke({});
        else
            result = invoker.Provoke(ObjectArray{std::any(std::move(args))...});
        if (!result.has_value()) return std::nullopt;
        return std::any_cast<R>(std::move(result));
    }

private:
    void ForgetSubscribers() override { _invoker.reset(); }
    std::shared_ptr<InvokerType> _invoker;
};

}  // namespace detail

template <class... T>
class Revent : public detail::ReventOf<Invoker<T...>, detail::QueryOf<T...>> {
    static_assert(sizeof...(T) >= 1 && sizeof...(T) <= 6, "a revent takes 1 to 6 types, the last one the result");

public:
    Revent() = default;
    Revent(const Revent& other) : detail::ReventOf<Invoker<T...>, detail::QueryOf<T...>>(other) {}
};

template <class R, class... A>
void EventManager::StartListening(const std::string& eventName, Callback<R(A...)> call) {
    if constexpr (std::is_void_v<R>) {
        Event<A...> fresh;
        fresh.Name = eventName;
        fresh.StartListening(call);
    } else {
        static_assert(sizeof...(A) <= 4, "name-based revents take 1 to 5 types");
        Revent<A..., R> fresh;
        fresh.Name = eventName;
        fresh.StartListening(call);
    }
}

template <class R, class... A>
void EventManager::StopListening(const std::string& eventName, const Callback<R(A...)>& call) {
    auto entry = Find(eventName);
    if constexpr (std::is_void_v<R>) {
        if (auto* invoker = dynamic_cast<Invoker<A...>*>(entry.get())) invoker->Action.Remove(call);
    } else {
        if (auto* invoker = dynamic_cast<Invoker<A..., R>*>(entry.get())) invoker->Func.Remove(call);
    }
}

}  // namespace Events
