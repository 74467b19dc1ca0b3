#pragma once
// A raw resource item that a StackController carries (the base of the wool, cotton and iron
// items).
//
// While a stack holds the item, switching it off and on again (a stack that hides its items, or
// the carrier switched off while the item still jumps onto it) is only a matter of sight: the
// item's own hooks for being enabled and disabled do not run, so that an item on a stack never
// returns itself to its pool. They run again once the item has been taken off.
//
// Every StackItem registers itself as a StackItem in the collider cache under its trigger
// collider while it is enabled (and not on a stack), so that a pick-up finds any kind of
// resource item in one lookup; the kinds may register under their own type as well.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "stacks/resource_type.h"

class StackItem : public engine::Component {
public:
    ::ResourceType ResourceType = ::ResourceType::Cotton;
    // When not set in the editor, the item's own collider is taken at creation.
    engine::Handle<engine::Collider> TriggerCollider;
    // True once settled on a stack (placed by the stack each frame); false while it jumps on.
    bool CanLerp = false;

    // A stack holds the item now (from being added until it is taken off).
    bool IsStacked() const { return _stacked; }

protected:
    // Overriders call StackItem::Awake() first.
    void Awake() override;
    // Run when the item is switched on and off, except while a stack holds it.
    virtual void OnItemEnable() {}
    virtual void OnItemDisable() {}

private:
    template <class T>
    friend class StackRepositoryOf;

    void OnEnable() final;
    void OnDisable() final;

    bool _stacked = false;
};
