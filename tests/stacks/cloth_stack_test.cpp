#include <gtest/gtest.h>

#include <vector>

#include "foundation/pooling/pool_shortcuts.h"
#include "stack_fixture.h"
#include "stacks/cloth_stack_controller.h"

using engine::Vector3;
using ClothType = Clothing::ClothType;

namespace {

// A clothing item that gives itself back to its pool when switched off, as the game's do.
class PooledClothing : public Clothing {
protected:
    void OnDisable() override { Pooling::PoolShortcuts::Pool<Clothing>(this, "Shirt"); }
};

bool InPool(Clothing* item) {
    auto pool = Pooling::PoolManager<Clothing>::FindPool("Shirt");
    return pool && pool->PoolQueue.Contains(item);
}

class ClothStackTest : public stack_testing::StackTest {
protected:
    ClothStackController& Stack() {
        return MakeStack<ClothStackController>([](ClothStackController& s) {
            s.ToggleDelay = 0.2f;
            s.IsLerping = false;
        });
    }
    Clothing& Cloth(ClothType type) {
        auto& cloth = MakeItem<PooledClothing>("Shirt", {3, 0, 0});
        cloth.Type = type;
        return cloth;
    }
    // The checkout's way of taking: scan from the top for the first item of its kind.
    static Clothing* TakeTopmost(ClothStackController& stack, ClothType type) {
        auto& list = stack.Stack.StackItemList;
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if ((*it)->Type == type) {
                Clothing* found = it->get();
                stack.Stack.DeliverStackItem(found);
                return found;
            }
        return nullptr;
    }
};

TEST_F(ClothStackTest, ClothingIsTakenOffFromTheMiddleByTypeAndTheColumnClosesUp) {
    auto& stack = Stack();
    std::vector<Clothing*> items;
    for (ClothType type :
         {ClothType::Tshirt, ClothType::Robes, ClothType::Jacket, ClothType::Robes, ClothType::Tshirt}) {
        items.push_back(&Cloth(type));
        ASSERT_TRUE(stack.TryAdd(items.back()));
    }
    RunSeconds(1);
    EXPECT_EQ(TakeTopmost(stack, ClothType::Robes), items[3]);
    EXPECT_EQ(TakeTopmost(stack, ClothType::Pullover), nullptr);
    Step();
    ASSERT_EQ(stack.Count(), 4);
    EXPECT_EQ(stack.Stack.StackItemList[3].get(), items[4]);
    EXPECT_NEAR(items[4]->transform().position().y, 1 + 0.5f + 0.4f * 3, 1e-4f);
    EXPECT_FALSE(items[3]->TriggerCollider()->enabled());
    EXPECT_TRUE(items[3]->CanLerp());  // an item taken off keeps its value
}

TEST_F(ClothStackTest, HidingAndShowingAnEmptyStackRunsOnlyTheSpacing) {
    auto& stack = Stack();
    stack.ToggleStacks(false);
    RunSeconds(0.1f);
    EXPECT_GT(stack.Spacing, 0);
    EXPECT_LT(stack.Spacing, 0.4f);
    RunSeconds(0.15f);
    EXPECT_EQ(stack.Spacing, 0);
    stack.ToggleStacks(true);
    RunSeconds(0.25f);
    EXPECT_EQ(stack.Spacing, 0.4f);
    EXPECT_EQ(stack.DefaultSpacing(), 0.4f);
}

TEST_F(ClothStackTest, AHiddenSettledColumnClosesUpAndKeepsItsItems) {
    auto& stack = Stack();
    std::vector<Clothing*> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(&Cloth(ClothType::Tshirt));
        stack.TryAdd(items.back());
    }
    RunSeconds(1);
    stack.ToggleStacks(false);
    RunSeconds(0.5f);
    for (auto* item : items) {
        EXPECT_TRUE(item->gameObject().activeSelf());
        EXPECT_FALSE(InPool(item));
        EXPECT_GT(item->transform().localScale().x, 0.9f);
        EXPECT_NEAR(item->transform().position().y, 1.5f, 1e-4f);  // onto the bottom item's height
    }
    stack.ToggleStacks(true);
    RunSeconds(0.5f);
    EXPECT_NEAR(items[2]->transform().position().y, 1.5f + 0.8f, 1e-4f);
}

// Hiding while items still jump: no item is switched off (it would go back to its pool while
// the stack still holds it); the jumping ones settle at full size in the closed column.
TEST_F(ClothStackTest, HidingWhileItemsJumpKeepsThemOnTheStackAndOutOfTheirPool) {
    auto& stack = Stack();
    auto& settled = Cloth(ClothType::Tshirt);
    stack.TryAdd(&settled);
    RunSeconds(1);
    auto& jumping = Cloth(ClothType::Robes);
    stack.TryAdd(&jumping);
    RunSeconds(0.1f);
    stack.ToggleStacks(false);
    for (int i = 0; i < 60; ++i) {
        Step();
        ASSERT_FALSE(InPool(&jumping)) << "frame " << i;
        ASSERT_FALSE(InPool(&settled)) << "frame " << i;
    }
    EXPECT_TRUE(jumping.gameObject().activeSelf());
    EXPECT_TRUE(jumping.CanLerp());
    EXPECT_EQ(jumping.transform().localScale(), Vector3::one());
    EXPECT_NEAR(jumping.transform().position().y, 1.5f, 1e-4f);
    EXPECT_EQ(stack.Count(), 2);
    // Delivered and switched off, it goes back as usual.
    stack.Deliver(&jumping);
    jumping.gameObject().SetActive(false);
    EXPECT_TRUE(InPool(&jumping));
}

}  // namespace
