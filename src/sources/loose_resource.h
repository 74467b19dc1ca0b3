#pragma once
// A raw resource item (wool, cotton, iron) lying loose or flying: while switched on it is cached
// under its pickup collider, so that the bodies that touch it find it; switched off, it gives
// itself back to its pool. Deactivating an item therefore returns it to the pool (never while a
// stack holds it).

#include "foundation/pooling/pool_shortcuts.h"
#include "foundation/triggers/collider_cache.h"
#include "stacks/stack_item.h"

// `Self` is the item class; it names its pool in `kPoolName`.
template <class Self>
class LooseResource : public StackItem {
protected:
    void OnItemEnable() override {
        if (engine::Collider* key = TriggerCollider.get()) CacheDictionaryShortcuts::Cache(self(), *key);
    }
    void OnItemDisable() override {
        if (engine::Collider* key = TriggerCollider.get()) CacheDictionaryShortcuts::Throw<Self>(*key);
        Pooling::PoolShortcuts::Pool(self(), Self::kPoolName);
    }

private:
    Self* self() { return static_cast<Self*>(this); }
};
