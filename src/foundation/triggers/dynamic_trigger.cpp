#include "foundation/triggers/dynamic_trigger.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

using engine::Collider;

void DynamicTrigger::Awake() {
    for (Collider* c : gameObject().GetComponentsInChildren<Collider>())
        if (c->isTrigger) _colliderList.emplace_back(c);
    if (_colliderList.empty()) engine::Log::Warning("DynamicTrigger: Missing trigger collider!", &gameObject());
    // Room for the few listeners a zone holds at once (the player and a worker or two), so that
    // their coming and going does not grow the list.
    _intersectingListeners.reserve(kListenersKept);
    // A zone made switched off reports nothing until it is switched on.
    if (!enabled()) _isTracking = false;
}

void DynamicTrigger::OnEnable() { ResumeTracking(); }

void DynamicTrigger::OnDisable() {
    StopTracking();
    if (!gameObject().activeInHierarchy()) LeftWorld();
}

void DynamicTrigger::OnDestroy() { StopTracking(); }

void DynamicTrigger::StopTracking() {
    if (!_isTracking) return;
    _isTracking = false;
    DropEnded();
    TellAll(Report::Exit);
}

void DynamicTrigger::ResumeTracking() {
    if (_isTracking) return;
    _isTracking = true;
    // Contacts that ended while the zone was off go without a word: those listeners are not inside.
    DropEnded();
    TellAll(Report::Enter);
}

void DynamicTrigger::DestroySelfAndCollider() {
    // The listeners inside hear the exits now, while the colliders that the reports name still exist.
    StopTracking();
    for (const auto& c : _colliderList)
        if (Collider* collider = c.get()) engine().Destroy(*collider);
    engine().Destroy(*this);
}

void DynamicTrigger::OnTriggerEnterWith(Collider& other, Collider& own) {
    auto* listener = other.gameObject().GetComponent<DynamicTriggerListener>();
    if (!listener) return;
    DropEnded();
    // The same contact entering again has been ended silently on the way (the zone's object went
    // off and on while this component was off, say): its old entry goes.
    std::erase_if(_intersectingListeners,
                  [&](const Entry& e) { return e.listener == listener && e.body == &other && e.zone == &own; });
    // Listed also while not tracking, so that switching the zone on reports it entering.
    _intersectingListeners.push_back({listener, &other, &own});
    if (_isTracking) Tell(*listener, Report::Enter);
}

void DynamicTrigger::OnTriggerStay(Collider& /*other*/) {
    // The body that stays is not looked at: with two bodies inside, every listed listener hears
    // two rounds of stays a step.
    if (!_isTracking) return;
    DropEnded();
    TellAll(Report::Stay);
}

void DynamicTrigger::OnTriggerExitWith(Collider& other, Collider& own) {
    auto* listener = other.gameObject().GetComponent<DynamicTriggerListener>();
    if (!listener) return;
    auto& list = _intersectingListeners;
    // The entry of this very contact, else the listener's first.
    auto it = std::find_if(list.begin(), list.end(), [&](const Entry& e) {
        return e.listener == listener && e.body == &other && e.zone == &own;
    });
    if (it == list.end())
        it = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.listener == listener; });
    if (it == list.end()) return;
    list.erase(it);
    if (_isTracking) Tell(*listener, Report::Exit);
}

void DynamicTrigger::OnTriggerContactEnded(Collider& other, Collider& own) {
    for (Entry& e : _intersectingListeners)
        if (e.body == &other && e.zone == &own) e.listener = nullptr;
}

void DynamicTrigger::LeftWorld() { _intersectingListeners.clear(); }

void DynamicTrigger::Tell(DynamicTriggerListener& listener, Report report) {
    const bool tracking = _isTracking;
    const engine::Handle<DynamicTriggerListener> alive(listener);
    for (std::size_t i = 0; i < _colliderList.size(); ++i) {
        if (_isTracking != tracking || !alive) return;
        Collider* own = _colliderList[i].get();
        if (!own) continue;
        switch (report) {
            case Report::Enter:
                listener.OnDynamicTriggerEnter(*own);
                break;
            case Report::Stay:
                listener.OnDynamicTriggerStay(*own);
                break;
            case Report::Exit:
                listener.OnDynamicTriggerExit(*own);
                break;
        }
    }
}

void DynamicTrigger::TellAll(Report report) {
    const bool tracking = _isTracking;
    // By index with a copy of each entry: a report may switch the zone or change the list.
    for (std::size_t i = 0; i < _intersectingListeners.size(); ++i) {
        if (_isTracking != tracking) return;
        const Entry entry = _intersectingListeners[i];
        if (DynamicTriggerListener* listener = entry.listener.get()) Tell(*listener, report);
    }
}

void DynamicTrigger::DropEnded() {
    std::erase_if(_intersectingListeners, [](const Entry& e) { return !e.listener || !e.body || !e.zone; });
}
