#pragma once
// A clothing item: what a cloth machine makes and a checkout sells, carried on the player's
// clothing stack. Pooled under its template's object name: while switched on it is cached under
// its trigger collider; switched off, it gives itself back to its pool, so deactivating a sold or
// thrown item returns it.

#include "foundation/pooling/pool_shortcuts.h"
#include "foundation/triggers/collider_cache.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/level/kinds_fwd.h"
#include "platform/physics/collider.h"
#include "stacks/i_stack_item.h"

class Clothing : public engine::Component, public IStackItem {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    enum class ClothType { Tshirt = 0, Robes = 1, Pullover = 2, Jacket = 3 };

    ClothType Type = ClothType::Tshirt;

    engine::Collider* TriggerCollider() const override { return _triggerCollider.get(); }
    void SetTriggerCollider(engine::Collider* collider) override { _triggerCollider = collider; }
    engine::GameObject* Visual() const override { return _visual.get(); }
    void SetVisual(engine::GameObject* visual) override { _visual = visual; }
    bool CanLerp() const override { return _canLerp; }
    void SetCanLerp(bool canLerp) override { _canLerp = canLerp; }

protected:
    // The trigger collider is the item's own collider.
    void Awake() override { _triggerCollider = GetComponent<engine::Collider>(); }
    void OnEnable() override {
        if (engine::Collider* key = _triggerCollider.get()) CacheDictionaryShortcuts::Cache(this, *key);
    }
    void OnDisable() override {
        Pooling::PoolShortcuts::Pool(this, gameObject().name);
        if (engine::Collider* key = _triggerCollider.get()) CacheDictionaryShortcuts::Throw<Clothing>(*key);
    }

private:
    engine::Handle<engine::GameObject> _visual;
    engine::Handle<engine::Collider> _triggerCollider;
    bool _canLerp = false;
};
