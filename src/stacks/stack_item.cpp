/*
 * Keeps an item's collider cache entry in step with its being enabled, and leaves both the entry
 * and the item's hooks alone while it is stacked.
 */
#include "stacks/stack_item.h"

#include "foundation/triggers/collider_cache.h"
#include "platform/core/game_object.h"

void StackItem::Awake() {
    if (!TriggerCollider) TriggerCollider = GetComponent<engine::Collider>();
}

void StackItem::OnEnable() {
    if (_stacked) return;
    if (TriggerCollider) CacheDictionaryShortcuts::Cache<StackItem>(this, *TriggerCollider);
    OnItemEnable();
}

void StackItem::OnDisable() {
    if (_stacked) return;
    if (TriggerCollider) CacheDictionaryShortcuts::Throw<StackItem>(*TriggerCollider);
    OnItemDisable();
}
