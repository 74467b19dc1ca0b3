#pragma once
// The trashcan: while the player stands in its zone, after the visit wait (0.75 s of the current
// visit) and then every TrashTakeSpeed seconds, it throws the bottom item of the clothing stack
// and the bottom item of the resource stack in an arc into the can, where they go back to their
// pools. Its lid opens when the player steps in and closes when the player leaves.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/level/kinds_fwd.h"
#include "platform/physics/collider.h"
#include "platform/physics/trigger_listener.h"

class Trashcan : public engine::Component, public engine::TriggerListener {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    engine::Handle<engine::Transform> Trash;        // the mouth; items land 0.5 units above it
    engine::Handle<engine::Transform> TrashcanLid;  // turned open and closed
    float TrashTakeSpeed = 0.25f;                   // seconds between two takes
    // The can's own collider, found on its object at creation.
    engine::Handle<engine::Collider> TriggerCollider;

    void RemovePlayerCloth();
    void RemovePlayerResource();

protected:
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    static constexpr float kVisitWait = 0.75f;  // seconds of the current visit before any take

    template <class Item>
    void Throw(Item* item);

    float _timer = 0;         // seconds towards the next take; kept across visits
    float _initialDelay = 0;  // seconds of the current visit
};
