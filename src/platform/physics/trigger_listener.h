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
// Callbacks may switch objects on and off, move them or destroy them. Switching a collider (or
// its object, or a parent) off ends its contacts without an exit callback on either side.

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
};

}  // namespace engine
