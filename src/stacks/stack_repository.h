#pragma once
// The ordered item list of a carried stack and the bookkeeping of putting items on and taking
// them off. Index 0 is the bottom (oldest) item, the last index the top (newest).
//
// StackRepository holds StackItem components (raw resources); GenericStackRepository<T> holds
// any component type that implements IStackItem (clothing).

#include <algorithm>
#include <concepts>
#include <string>
#include <vector>

#include "foundation/pooling/pool_shortcuts.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "stacks/i_stack_item.h"
#include "stacks/stack_item.h"

// A component that a generic stack can carry.
template <class T>
concept StackableComponent = std::derived_from<T, engine::Component> && std::derived_from<T, IStackItem>;

// How the stacks reach the parts of an item: fields on a StackItem, properties on an IStackItem.
namespace stack_access {
inline engine::Collider* TriggerOf(const StackItem& item) { return item.TriggerCollider.get(); }
inline bool CanLerpOf(const StackItem& item) { return item.CanLerp; }
inline void SetCanLerp(StackItem& item, bool canLerp) { item.CanLerp = canLerp; }

template <StackableComponent T>
engine::Collider* TriggerOf(const T& item) {
    return item.TriggerCollider();
}
template <StackableComponent T>
bool CanLerpOf(const T& item) {
    return item.CanLerp();
}
template <StackableComponent T>
void SetCanLerp(T& item, bool canLerp) {
    item.SetCanLerp(canLerp);
}
}  // namespace stack_access

// The list and its operations, shared by both repositories.
template <class T>
class StackRepositoryOf {
public:
    std::vector<engine::Handle<T>> StackItemList;

    // Trigger collider off, then on top of the list.
    void AddStackItem(T* item) {
        if (!item) return;
        SetTrigger(*item, false);
        MarkStacked(*item, true);
        StackItemList.emplace_back(item);
    }
    // Out of the list (its first occurrence, if any), trigger collider on.
    void RemoveStackItem(T* item) {
        if (!item) return;
        Erase(item);
        SetTrigger(*item, true);
    }
    // Out of the list (its first occurrence, if any) and off any parent, keeping its world
    // placement; the trigger collider stays off and the caller takes the item over.
    void DeliverStackItem(T* item) {
        if (!item) return;
        Erase(item);
        item->transform().SetParent(nullptr, true);
    }
    // A copy of `itemTemplate` from the pool named after the template followed by "StackItem",
    // at the root, added with AddStackItem.
    T* SpawnStackItem(T* itemTemplate) {
        if (!itemTemplate) return nullptr;
        T* item = Pooling::PoolShortcuts::Retrieve(itemTemplate, itemTemplate->gameObject().name + "StackItem");
        AddStackItem(item);
        return item;
    }

    int Count() const { return static_cast<int>(StackItemList.size()); }
    bool Contains(const T* item) const {
        return std::any_of(StackItemList.begin(), StackItemList.end(),
                           [item](const engine::Handle<T>& h) { return h.get() == item; });
    }

private:
    void Erase(T* item) {
        auto it = std::find_if(StackItemList.begin(), StackItemList.end(),
                               [item](const engine::Handle<T>& h) { return h.get() == item; });
        if (it != StackItemList.end()) StackItemList.erase(it);
        MarkStacked(*item, false);
    }
    static void SetTrigger(T& item, bool on) {
        if (engine::Collider* trigger = stack_access::TriggerOf(item)) trigger->SetEnabled(on);
    }
    static void MarkStacked(T& item, bool stacked) {
        if constexpr (std::derived_from<T, StackItem>) static_cast<StackItem&>(item)._stacked = stacked;
    }
};

class StackRepository : public StackRepositoryOf<StackItem> {};

template <StackableComponent T>
class GenericStackRepository : public StackRepositoryOf<T> {};
