#include "stacks/stack_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/tween/ease.h"
#include "stack_fixture.h"

using engine::Vector3;
using stack_testing::PooledItem;

namespace {

class StackControllerTest : public stack_testing::StackTest {
protected:
    StackController& Stack(int limit = 10, bool lerping = false, int lerpStartingIndex = 0, float lerpDelay = 0.1f) {
        return MakeStack<StackController>([&](StackController& s) {
            s.StackLimit = limit;
            s.IsLerping = lerping;
            s.LerpStartingIndex = lerpStartingIndex;
            s.LerpDelay = lerpDelay;
        });
    }
    StackItem& Item(Vector3 at = {3, 0, 0}) { return MakeItem<StackItem>("Wool", at); }
    std::vector<StackItem*> Fill(StackController& stack, int n) {
        std::vector<StackItem*> items;
        for (int i = 0; i < n; ++i) {
            items.push_back(&Item());
            EXPECT_TRUE(stack.TryAdd(items.back()));
        }
        return items;
    }
    // Height of item i of a settled column above the anchor.
    static float Height(const StackController& s, int i) { return 1 + s.InitialSpacing + s.Spacing * i; }
};

TEST_F(StackControllerTest, AcceptedItemsJumpOnAtOnceAndSettleAfterThreeQuartersOfASecond) {
    auto& stack = Stack();
    auto& first = Item();
    auto& second = Item();
    ASSERT_TRUE(stack.TryAdd(&first));
    ASSERT_TRUE(stack.TryAdd(&second));
    // In the list at once, in order, triggers off, children of the anchor, jumping.
    EXPECT_EQ(stack.Count(), 2);
    EXPECT_EQ(stack.Stack.StackItemList[0].get(), &first);
    EXPECT_FALSE(first.TriggerCollider->enabled());
    EXPECT_EQ(first.transform().parent(), &Anchor());
    EXPECT_FALSE(first.CanLerp);
    // The jump targets: the anchor itself for the bottom item, its layout height for the next.
    RunSeconds(0.26f);
    EXPECT_TRUE(engine::Approximately(first.transform().position(), {0, 1, 0}, 1e-3f));
    EXPECT_TRUE(engine::Approximately(second.transform().position(), {0, 1 + 0.5f + 0.4f, 0}, 1e-3f));
    EXPECT_GT(first.transform().localScale().x, 1.0f);  // bouncing
    RunSeconds(0.5f);
    Step();  // the layout step after settling lifts the bottom item
    for (int i = 0; i < 2; ++i) {
        StackItem* item = stack.Stack.StackItemList[i].get();
        EXPECT_TRUE(item->CanLerp);
        EXPECT_EQ(item->transform().parent(), nullptr);
        EXPECT_EQ(item->transform().localScale(), Vector3::one());
        EXPECT_NEAR(item->transform().position().y, Height(stack, i), 1e-4f) << i;
    }
}

TEST_F(StackControllerTest, AFullStackRefusesAndLeavesTheItemAlone) {
    auto& stack = Stack(3);
    Fill(stack, 3);
    auto& loose = Item({5, 0, 5});
    loose.CanLerp = true;
    EXPECT_FALSE(stack.TryAdd(&loose));
    EXPECT_EQ(stack.Count(), 3);
    EXPECT_TRUE(loose.TriggerCollider->enabled());
    EXPECT_EQ(loose.transform().parent(), nullptr);
    EXPECT_TRUE(loose.CanLerp);
    RunSeconds(1);
    EXPECT_EQ(loose.transform().position(), Vector3(5, 0, 5));
}

TEST_F(StackControllerTest, HeightsCountEveryItemAlsoThoseStillJumping) {
    auto& stack = Stack();
    auto items = Fill(stack, 3);
    RunSeconds(1);
    auto& jumping = Item();
    stack.TryAdd(&jumping);
    Step();
    // Taking the middle one off: from the next frame the settled item above is one step lower,
    // while the jumping one keeps counting for the heights.
    stack.Deliver(items[1]);
    Step();
    EXPECT_NEAR(items[2]->transform().position().y, Height(stack, 1), 1e-4f);
    EXPECT_EQ(stack.Count(), 3);
    RunSeconds(1);
    EXPECT_NEAR(jumping.transform().position().y, Height(stack, 2), 1e-4f);
    // The delivered item is off the stack, detached, its trigger still off: the taker has it.
    EXPECT_EQ(items[1]->transform().parent(), nullptr);
    EXPECT_FALSE(items[1]->TriggerCollider->enabled());
}

TEST_F(StackControllerTest, ARigidColumnStandsExactlyOnTheAnchorInTheFrameItMoves) {
    auto& stack = Stack(10, false);
    auto items = Fill(stack, 4);
    RunSeconds(1);
    Anchor().SetPosition({2, 1, -1});
    Anchor().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    Step();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(engine::Approximately(items[i]->transform().position(), {2, Height(stack, i), -1})) << i;
        EXPECT_TRUE(engine::Approximately(items[i]->transform().rotation(), Anchor().rotation())) << i;
    }
}

TEST_F(StackControllerTest, TrailingItemsFollowTheItemBelowWithLongerMovesHigherUp) {
    // Items 0..2 never trail; item 3 trails with 0.115 s moves, item 4 with 0.12 s moves.
    auto& stack = Stack(10, true, 2, 0.1f);
    auto items = Fill(stack, 5);
    RunSeconds(1);
    Anchor().SetPosition({1, 1, 0});
    Step();  // the column below the trailing items is in place; their moves start
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(items[i]->transform().position().x, 1) << i;
    EXPECT_FLOAT_EQ(items[3]->transform().position().x, 0);
    Step();  // one physics step into each move, then the moves start afresh
    const float x3 = items[3]->transform().position().x;
    EXPECT_NEAR(x3, engine::EaseEvaluate(engine::kDefaultEase, 0.02f / 0.115f), 1e-4f);
    // Item 4's leader is item 3, which has hardly moved yet.
    EXPECT_NEAR(items[4]->transform().position().x, 0, 1e-6f);
    Step();
    EXPECT_GT(items[4]->transform().position().x, 0);
    EXPECT_LT(items[4]->transform().position().x, items[3]->transform().position().x);
    RunSeconds(1.5f);
    for (auto* item : items) EXPECT_NEAR(item->transform().position().x, 1, 1e-3f);
}

TEST_F(StackControllerTest, TheFullSignGrowsPulsesAboveTheTopAndShrinksAway) {
    auto& stack = Stack(10);
    auto& sign = *stack.MaxStackSprite;
    Step();
    EXPECT_EQ(sign.transform().position(), Vector3::zero());  // an empty stack keeps it at the origin
    auto items = Fill(stack, 10);
    Step();
    EXPECT_TRUE(sign.activeSelf());
    RunSeconds(0.48f);  // grown within half a second of filling up
    EXPECT_NEAR(sign.transform().localScale().x, 0.5f, 1e-3f);
    float lowest = 1, highest = 0;
    for (int i = 0; i < 50; ++i) {
        Step();
        lowest = std::min(lowest, sign.transform().localScale().x);
        highest = std::max(highest, sign.transform().localScale().x);
    }
    EXPECT_NEAR(lowest, 0.5f, 0.01f);
    EXPECT_NEAR(highest, 0.6f, 0.01f);
    EXPECT_TRUE(
        engine::Approximately(sign.transform().position(), items.back()->transform().position() + Vector3(0, 2, 0)));

    stack.Deliver(items.back());
    Step();
    EXPECT_TRUE(sign.activeSelf());
    RunSeconds(0.3f);
    stack.Deliver(items[8]);  // a hide that is under way is not restarted
    RunSeconds(0.22f);
    EXPECT_FALSE(sign.activeSelf());
    EXPECT_EQ(sign.transform().localScale(), Vector3::zero());

    stack.TryAdd(items.back());
    stack.TryAdd(items[8]);
    Step();
    EXPECT_TRUE(sign.activeSelf());
}

TEST_F(StackControllerTest, TakingOffSwitchesTheTriggerAsTheWayOfTakingSays) {
    auto& stack = Stack();
    auto items = Fill(stack, 2);
    auto& stranger = Item();
    stranger.TriggerCollider->SetEnabled(false);
    stack.Remove(&stranger);  // not on the stack: the list stays, the trigger still goes on
    EXPECT_EQ(stack.Count(), 2);
    EXPECT_TRUE(stranger.TriggerCollider->enabled());
    stack.Remove(items[0]);
    EXPECT_EQ(stack.Count(), 1);
    EXPECT_TRUE(items[0]->TriggerCollider->enabled());
    EXPECT_FALSE(items[0]->IsStacked());
}

TEST_F(StackControllerTest, AnItemTakenOffMidJumpIsLeftToItsTaker) {
    auto& stack = Stack();
    auto& item = Item();
    stack.TryAdd(&item);
    RunSeconds(0.1f);
    stack.Deliver(&item);
    item.transform().SetPosition({7, 0, 7});
    RunSeconds(1);
    EXPECT_FALSE(item.CanLerp);
    EXPECT_EQ(item.transform().parent(), nullptr);
}

TEST_F(StackControllerTest, HidingSwitchesItemsOffWithoutGivingThemBack) {
    auto& stack = Stack();
    auto& a = MakeItem<PooledItem>("Pooled", {1, 0, 0});
    auto& b = MakeItem<PooledItem>("Pooled", {2, 0, 0});
    stack.TryAdd(&a);
    stack.TryAdd(&b);
    RunSeconds(0.1f);  // b still jumps, a child of the anchor
    stack.ToggleStacks(false);
    EXPECT_FALSE(a.gameObject().activeSelf());
    EXPECT_FALSE(b.gameObject().activeSelf());
    EXPECT_FALSE(stack_testing::InPool(&a));
    EXPECT_FALSE(stack_testing::InPool(&b));
    stack.ToggleStacks(true);
    EXPECT_TRUE(a.gameObject().activeSelf());
    EXPECT_EQ(stack.Count(), 2);
    // Once taken off, switching the item off gives it back as usual.
    stack.Deliver(&a);
    a.gameObject().SetActive(false);
    EXPECT_TRUE(stack_testing::InPool(&a));
}

TEST_F(StackControllerTest, SpawnedItemsComeFromTheirStackItemPool) {
    auto& stack = Stack();
    auto& tmpl = Engine().CreateTemplate("Iron");
    tmpl.AddComponent<engine::BoxCollider>().isTrigger = true;
    auto& ironTemplate = tmpl.AddComponent<StackItem>();
    ironTemplate.ResourceType = ResourceType::Iron;
    auto& given = Item();
    Pooling::PoolShortcuts::Pool<StackItem>(&given, "IronStackItem");
    stack.Spawn(&ironTemplate);
    stack.Spawn(&ironTemplate);
    ASSERT_EQ(stack.Count(), 2);
    EXPECT_EQ(stack.Stack.StackItemList[0].get(), &given);
    StackItem* fresh = stack.Stack.StackItemList[1].get();
    EXPECT_EQ(fresh->ResourceType, ResourceType::Iron);
    EXPECT_EQ(fresh->gameObject().name, "Iron");
    EXPECT_FALSE(fresh->TriggerCollider->enabled());
    EXPECT_EQ(fresh->transform().parent(), nullptr);
}

TEST_F(StackControllerTest, ThePulseRunsDownFromTheTopWideningXAndY) {
    auto& stack = MakeStack<StackController>([](StackController& s) {
        s.ScaleAmount = 1.5f;
        s.ScaleDuration = 0.4f;
        s.ScaleDelay = 0.1f;
    });
    auto items = Fill(stack, 3);
    RunSeconds(1);
    stack.ScaleStack();
    RunSeconds(0.2f);  // the top item at its widest, the bottom one not started
    EXPECT_NEAR(items[2]->transform().localScale().x, 1.5f, 0.02f);
    EXPECT_NEAR(items[2]->transform().localScale().y, 1.5f, 0.02f);
    EXPECT_EQ(items[2]->transform().localScale().z, 1);
    EXPECT_GT(items[1]->transform().localScale().x, 1.0f);
    EXPECT_EQ(items[0]->transform().localScale(), Vector3::one());
    RunSeconds(0.6f);
    for (auto* item : items) EXPECT_TRUE(engine::Approximately(item->transform().localScale(), Vector3::one()));
}

}  // namespace
