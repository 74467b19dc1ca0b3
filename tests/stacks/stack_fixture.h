#pragma once
// A carrier with one stack: an anchor at (0, 1, 0) and a full sign (switched off, scale 0). Frames
// of 0.02 s, so that every frame has exactly one physics step.

#include <string>

#include "engine_fixture.h"
#include "foundation/pooling/pool_shortcuts.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "stacks/stack_item.h"

namespace stack_testing {

inline constexpr float kFrame = 0.02f;

class StackTest : public testing_support::EngineTest {
protected:
    // The controller on a carrier object, configured by `setup` before it wakes.
    template <class Controller, class Setup>
    Controller& MakeStack(Setup&& setup) {
        auto& carrier = Engine().CreateObject("Carrier");
        carrier.SetActive(false);
        auto& anchor = Engine().CreateObject("Anchor", &carrier.transform());
        anchor.transform().SetLocalPosition({0, 1, 0});
        auto& sign = Engine().CreateObject("MaxSign", &carrier.transform());
        sign.transform().SetLocalScale(engine::Vector3::zero());
        sign.SetActive(false);
        auto& stack = carrier.AddComponent<Controller>();
        stack.Parent = anchor.transform();
        stack.MaxStackSprite = sign;
        stack.InitialSpacing = 0.5f;
        stack.Spacing = 0.4f;
        setup(stack);
        carrier.SetActive(true);
        _anchor = anchor.transform();
        return stack;
    }

    // A loose item with a trigger collider, on the ground at `at`.
    template <class Item>
    Item& MakeItem(const std::string& name, engine::Vector3 at) {
        auto& go = Engine().CreateObject(name);
        go.transform().SetPosition(at);
        go.AddComponent<engine::BoxCollider>().isTrigger = true;
        return go.AddComponent<Item>();
    }

    engine::Transform& Anchor() { return *_anchor; }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine().Step(kFrame);
    }
    void RunSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

private:
    engine::Handle<engine::Transform> _anchor;
};

// A resource item that gives itself back to its pool when switched off, as the game's do.
class PooledItem : public StackItem {
protected:
    void OnItemDisable() override { Pooling::PoolShortcuts::Pool<StackItem>(this, "Pooled"); }
};

inline bool InPool(StackItem* item) {
    auto pool = Pooling::PoolManager<StackItem>::FindPool("Pooled");
    return pool && pool->PoolQueue.Contains(item);
}

}  // namespace stack_testing
