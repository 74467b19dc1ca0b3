#include "stacks/stack_item.h"

#include "platform/core/game_object.h"

void StackItem::Awake() {
    if (!TriggerCollider) TriggerCollider = GetComponent<engine::Collider>();
}

void StackItem::OnEnable() {
    if (!_stacked) OnItemEnable();
}

void StackItem::OnDisable() {
    if (!_stacked) OnItemDisable();
}
