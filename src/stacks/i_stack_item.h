#pragma once
// What a generic carried stack holds: a component that can also be told apart by its trigger
// collider and its visible model, and that knows whether the stack may place it by itself.

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

class IStackItem {
public:
    virtual ~IStackItem() = default;

    // Switched off while the item is on a stack.
    virtual engine::Collider* TriggerCollider() const = 0;
    virtual void SetTriggerCollider(engine::Collider* collider) = 0;
    // The object holding the visible model; the stack does not use it.
    virtual engine::GameObject* Visual() const = 0;
    virtual void SetVisual(engine::GameObject* visual) = 0;
    // True once the item has settled on a stack and the stack places it each frame; false while
    // it jumps on.
    virtual bool CanLerp() const = 0;
    virtual void SetCanLerp(bool canLerp) = 0;
};
