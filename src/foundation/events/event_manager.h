#pragma once
// The process-wide registry of events, keyed by name; every trigger goes through it.
//
// Events are named "1", "2", "3", ... in the order in which they are constructed, across all
// event types, so within one process the registry is in effect keyed by event object. The
// name-based calls reach an event without holding it.
//
// Main thread only: the registry is not locked (only the subscriber lists are safe to change from
// several threads). A fresh engine starts with an empty registry and every event without
// subscribers.

#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/events/invoker.h"
#include "platform/core/engine_scoped.h"

namespace Events {

class EventManager;

// Base of every event and revent. Every event, wherever it is held, loses its subscribers with
// every fresh engine.
class BaseEvent : private engine::ResetWithEngine {
public:
    // The invoker that this event was registered with (set on the first subscription).
    std::shared_ptr<BaseInvoker> Call;
    // The registry key.
    std::string Name;

    ~BaseEvent() override = default;
    BaseEvent& operator=(const BaseEvent&) = delete;

protected:
    BaseEvent();
    // A copy (a cloned component's event) is a new event: a name of its own, no subscribers.
    BaseEvent(const BaseEvent&) : BaseEvent() {}
    // Drops the event's invoker, so that it has no subscribers; for a fresh engine.
    virtual void ForgetSubscribers() = 0;
    // The invoker the registry dispatches `name` to now, or null for an unregistered name.
    static std::shared_ptr<BaseInvoker> Registered(const std::string& name);

private:
    void ResetForEngine() final {
        Call.reset();
        ForgetSubscribers();
    }

    friend class EventManager;
    // The last number handed out, shared by all events of every type. Never reset: events made
    // before an engine restart keep their names and must not collide with later ones.
    static std::int32_t s_instanceCounter;
};

class EventManager {
public:
    // Registers `listener` under `eventName` with `call`; when the name is already registered the
    // existing entry is re-pointed to `call` instead.
    static void AddCall(const std::string& eventName, BaseEvent& listener, std::shared_ptr<BaseInvoker> call);
    // Re-points an existing entry to `call` (after an unsubscription); nothing for an unknown name.
    static void RemoveCall(const std::string& eventName, std::shared_ptr<BaseInvoker> call);

    // Dispatches a notification; nothing happens for a name that was never registered. Raises
    // what the invoker raises (a wrong argument type, a subscriber's own failure).
    static void Invoke(const std::string& eventName, const ObjectArray& args = {});
    // Dispatches a query; empty for an unregistered name or when nobody answered.
    static std::any Provoke(const std::string& eventName, const ObjectArray& args = {});
    // Both the same as Invoke: neither returns a result.
    static void TriggerEvent(const std::string& eventName, const ObjectArray& args = {});
    static void TriggerRevent(const std::string& reventName, const ObjectArray& args = {});

    static bool IsRegistered(const std::string& eventName);
    // Whether a notification under the name would reach a callback now.
    static bool HasListeners(const std::string& eventName);

    // Name-based subscription: a callback returning nothing subscribes an event over its argument
    // types (0 to 5), a function returning a value a revent over its argument types and result
    // (1 to 5 types in all). The name's entry is re-pointed to a fresh invoker holding `call`
    // alone, so triggering the name afterwards runs `call` only.
    template <class R, class... A>
    static void StartListening(const std::string& eventName, Callback<R(A...)> call);
    // Removes `call` from the invoker registered under the name, when that invoker is of the
    // matching type; nothing otherwise.
    template <class R, class... A>
    static void StopListening(const std::string& eventName, const Callback<R(A...)>& call);

private:
    friend class BaseEvent;
    static std::shared_ptr<BaseInvoker> Find(const std::string& eventName);
};

}  // namespace Events
