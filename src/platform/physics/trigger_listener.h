#pragma once
// Trigger callbacks. A component that also derives from TriggerListener hears, during each
// physics step, about the trigger contacts of the colliders on its own object; a component on an
// object with a Rigidbody also hears about those of the body's colliders on child objects.
// Listeners on objects that are active in the hierarchy are told, switched-off components
// included (as in mainstream engines), so that a component can switch itself on in response.
//
//   class Pickup : public engine::Component, public engine::TriggerListener {
//       void OnTriggerEnter(engine::Collider& other) override { ... }
//   };
//
// A listener that needs to know which of its colliders the contact is on overrides the forms
// named ...With, which also take `own`.
//
// Callbacks may switch objects on and off, move them or destroy them. Switching a collider (or
// its object, or a parent, or the body it moves with) off ends its contacts without an exit
// callback on either side; listeners that keep their own account of who is inside hear
// OnTriggerContactEnded instead.

namespace engine {

class Collider;

class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    // The first step on which `other` overlaps one of the listener's colliders.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    // Every later step while the overlap lasts.
    virtual void OnTriggerStay(Collider& /*other*/) {}
    // The first step on which they no longer overlap.
    virtual void OnTriggerExit(Collider& /*other*/) {}

    // The same with `own`, the listener's side of the contact: a collider of the listener's
    // object, or of a child object when the listener sits on a body's object (a body and its
    // harvesting zone, say). These are the ones the physics world calls; by default they pass
    // on to the forms above.
    virtual void OnTriggerEnterWith(Collider& other, Collider& /*own*/) { OnTriggerEnter(other); }
    virtual void OnTriggerStayWith(Collider& other, Collider& /*own*/) { OnTriggerStay(other); }
    virtual void OnTriggerExitWith(Collider& other, Collider& /*own*/) { OnTriggerExit(other); }

    // A contact that ends without an exit: `other` or `own` has left the physics world
    // (switched off, destroyed, or its body switched off). Told at once, while both colliders
    // still exist, to the listeners of the side that left, then to those of the other side;
    // listeners on objects that are not active in the hierarchy (the object switching off, say)
    // are not told.
    virtual void OnTriggerContactEnded(Collider& /*other*/, Collider& /*own*/) {}
};

}  // namespace engine
