#pragma once
// A trigger zone that can be switched off and on again (its component or its object). It keeps
// the listeners whose bodies are inside and tells them about the zone as if its own trigger
// colliders were entering, staying in and leaving them: switching the zone off tells every listener
// inside that it has left, switching it on again that it has entered.
//
// Listeners are DynamicTriggerListener components on the object of a collider that enters the
// zone. Each report names one of the zone's own trigger colliders (never the listener's), once per
// own collider, in the order found at creation.
//
// The zone hears its contacts through the engine's trigger callbacks, so they follow the engine's
// rules: the colliders on the zone's object count, and those on child objects when the zone's
// object carries the Rigidbody. The zone's colliders must be on the object (or its children) when
// the component is created. While the component is switched off the zone still hears its contacts
// (the engine tells switched-off components too) and follows who enters and leaves, silently.
// When the zone's object is switched off the engine ends its contacts without an exit; the zone
// tells its listeners they have left and forgets them, and once the object is back the engine
// reports the bodies still inside as entering again. A listener whose collider goes out of the
// world (switched off, destroyed) has no exit either; the engine's notice of the ended contact
// drops it without a word, and a contact that the engine reports entering again without having
// left replaces its old entry.

#include <cstddef>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/trigger_listener.h"

class DynamicTriggerListener : public engine::Component {
public:
    // `other` is one of the zone's own trigger colliders: tell zones apart by its tag and look the
    // zone's components up through the collider cache.
    virtual void OnDynamicTriggerEnter(engine::Collider& other) = 0;
    virtual void OnDynamicTriggerStay(engine::Collider& other) = 0;
    virtual void OnDynamicTriggerExit(engine::Collider& other) = 0;
};

class DynamicTrigger : public engine::Component, public engine::TriggerListener {
public:
    DynamicTrigger() = default;
    // A copy (a clone of the zone) starts afresh: it finds its own colliders when it is created and
    // knows none of the original's listeners.
    DynamicTrigger(const DynamicTrigger& other) : Component(other) {}

    // Reporting off (every listener inside hears an exit) and on again (every listener inside hears
    // an enter); each does nothing when reporting is already in that state. The engine runs them
    // when the component is disabled or destroyed, and enabled.
    void StopTracking();
    void ResumeTracking();
    // Stops tracking (the listeners inside hear their exits at once), then destroys the zone's
    // trigger colliders, in order, and this component, at the end of the frame.
    void DestroySelfAndCollider();

    bool IsTracking() const { return _isTracking; }
    // The zone's own trigger colliders, found at creation.
    const std::vector<engine::Handle<engine::Collider>>& Colliders() const { return _colliderList; }
    // Entries of listeners inside the zone, one per entering collider of theirs (a listener that
    // entered with two colliders counts twice).
    int ListenerCount() const { return static_cast<int>(_intersectingListeners.size()); }

private:
    // One entry per contact: the listener and its collider that entered the zone.
    struct Entry {
        engine::Handle<DynamicTriggerListener> listener;
        engine::Handle<engine::Collider> body;
        engine::Handle<engine::Collider> zone;  // the zone's collider of the contact
    };
    enum class Report { Enter, Stay, Exit };

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The zone's contacts (also while this component is switched off).
    void OnTriggerEnterWith(engine::Collider& other, engine::Collider& own) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExitWith(engine::Collider& other, engine::Collider& own) override;
    void OnTriggerContactEnded(engine::Collider& other, engine::Collider& own) override;
    // The zone's object has gone out of the world (switched off): the engine has ended its
    // contacts silently and will report the bodies still inside when it is back.
    void LeftWorld();

    // Tells `listener` the report once per own collider; stops early when a report switches
    // tracking (a stay after the exits, say, would contradict them).
    void Tell(DynamicTriggerListener& listener, Report report);
    // Tells every listed listener, in entry order.
    void TellAll(Report report);
    // Drops the entries whose listener or colliders are gone, or whose contact has ended without
    // an exit (their listener is cleared when the notice comes, as the list may be being walked).
    void DropEnded();

    static constexpr std::size_t kListenersKept = 4;

    std::vector<engine::Handle<engine::Collider>> _colliderList;
    bool _isTracking = true;
    std::vector<Entry> _intersectingListeners;
};
