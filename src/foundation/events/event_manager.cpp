#include "foundation/events/event_manager.h"

#include <cassert>
#include <limits>
#include <unordered_map>

namespace Events {
namespace {

// The registry keeps the invoker that each name dispatches to, not the event object: an event
// owned by a destroyed component then leaves a working entry behind instead of a dangling one.
using Registry = std::unordered_map<std::string, std::shared_ptr<BaseInvoker>>;

Registry& EventDictionary() {
    static engine::EngineScoped<Registry> s_eventDictionary;
    return s_eventDictionary;
}

}  // namespace

std::int32_t BaseEvent::s_instanceCounter = 0;

BaseEvent::BaseEvent() {
    assert(s_instanceCounter < std::numeric_limits<std::int32_t>::max() && "event numbers exhausted");
    ++s_instanceCounter;
    Name = std::to_string(s_instanceCounter);
}

void EventManager::AddCall(const std::string& eventName, BaseEvent& listener, std::shared_ptr<BaseInvoker> call) {
    Registry& registry = EventDictionary();
    if (auto it = registry.find(eventName); it != registry.end()) {
        it->second = std::move(call);
        return;
    }
    listener.Call = call;
    registry.emplace(eventName, std::move(call));
}

void EventManager::RemoveCall(const std::string& eventName, std::shared_ptr<BaseInvoker> call) {
    Registry& registry = EventDictionary();
    if (auto it = registry.find(eventName); it != registry.end()) it->second = std::move(call);
}

std::shared_ptr<BaseInvoker> EventManager::Find(const std::string& eventName) {
    const Registry& registry = EventDictionary();
    auto it = registry.find(eventName);
    return it == registry.end() ? nullptr : it->second;
}

std::shared_ptr<BaseInvoker> BaseEvent::Registered(const std::string& name) { return EventManager::Find(name); }

void EventManager::Invoke(const std::string& eventName, const ObjectArray& args) {
    // Held for the call: a subscriber may re-point the entry while it runs.
    if (auto call = Find(eventName)) call->Invoke(args);
}

std::any EventManager::Provoke(const std::string& eventName, const ObjectArray& args) {
    if (auto call = Find(eventName)) return call->Provoke(args);
    return {};
}

void EventManager::TriggerEvent(const std::string& eventName, const ObjectArray& args) { Invoke(eventName, args); }

void EventManager::TriggerRevent(const std::string& reventName, const ObjectArray& args) { Invoke(reventName, args); }

bool EventManager::IsRegistered(const std::string& eventName) { return EventDictionary().contains(eventName); }

bool EventManager::HasListeners(const std::string& eventName) {
    auto call = Find(eventName);
    return call && call->HasActions();
}

}  // namespace Events
