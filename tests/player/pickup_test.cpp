/*
 * Walks the character over loose trigger items and checks what ends up on its resource stack. Each
 * pick-up passes through an interstitial ad before the item is stacked, so the count can lag
 * behind the touch. The first test follows order, limit and tags over a long walk; the second
 * holds the ad open to see what happens to two items touched together when there is room for one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/haptics/haptics.h"
#include "platform/physics/physics.h"
#include "platform/sdk/publisher.h"
#include "player_fixture.h"

using engine::Vector2;
using engine::Vector3;

namespace {

class PickupTest : public player_testing::PlayerLevelTest {
protected:
    // A loose resource item on the character's path, as a source throws them.
    StackItem& Loose(const std::string& kind, Vector3 at) {
        auto& go = Engine().CreateObject(kind);
        // Apart from its position, the tag is the only thing that sets the refused "Untagged" item
        // apart from the others.
        go.tag = kind;
        go.transform().SetPosition(at);
        auto& zone = go.AddComponent<engine::SphereCollider>();
        zone.isTrigger = true;
        zone.radius = 0.3f;
        return go.AddComponent<StackItem>();
    }
    // Pressing, dragging and releasing step one frame each, so the character walks slightly longer
    // than the time given.
    void Walk(Vector2 push, float seconds) {
        Press();
        DragBy(push);
        RunSeconds(seconds);
        Release();
    }
};

TEST_F(PickupTest, WalkingOverLooseItemsStacksThemUpToTheLimit) {
    StartLevel();
    EnterGame();
    Resources().StackLimit = 3;
    std::vector<StackItem*> items = {&Loose("Wool", {0, 1, 2}), &Loose("Cotton", {0, 1, 3}), &Loose("Iron", {0, 1, 4}),
                                     &Loose("Wool", {0, 1, 5})};
    auto& stranger = Loose("Untagged", {0, 1, 1.5f});
    // At about 6 units a second this covers some 7 units, well past the last item at z = 5.
    Walk({0, 128}, 1.2f);
    ASSERT_EQ(Resources().Count(), 3);
    // The stack keeps the order in which the items were met along z.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Resources().Stack.StackItemList[i].get(), items[i]) << i;
    EXPECT_EQ(engine::Haptics::Count(engine::HapticKind::LightImpact), 3);
    EXPECT_EQ(engine::Publisher::Count(engine::PublisherCall::Interstitial), 4);  // the game's SetGame and 3
    // The fourth stays on the ground, pickable; the untagged one is never taken.
    EXPECT_TRUE(items[3]->TriggerCollider->enabled());
    EXPECT_EQ(items[3]->transform().position(), Vector3(0, 1, 5));
    EXPECT_TRUE(stranger.TriggerCollider->enabled());

    // After delivering one, walking over the fourth again picks it up.
    Resources().Deliver(items[0]);
    // Delivering made room for one. The way back and the second way out both cross z = 5, so the
    // item left there is met again.
    Walk({0, -128}, 0.8f);
    Walk({0, 128}, 0.8f);
    EXPECT_EQ(Resources().Count(), 3);
    EXPECT_TRUE(Resources().Stack.Contains(items[3]));
}

TEST_F(PickupTest, WithAnAdShowingThePickUpWaitsAndAStackFilledMeanwhileRefuses) {
    StartLevel();
    EnterGame();
    Resources().StackLimit = 1;
    engine::Publisher::Settings().interstitialSeconds = 0.5f;
    auto& left = Loose("Wool", {-0.2f, 1, 1.5f});
    // Both items lie at the same distance, 0.2 to either side of the path, so they are touched
    // before the stack, limited to one, has taken either.
    auto& right = Loose("Wool", {0.2f, 1, 1.5f});
    Press();
    DragBy({0, 128});
    // Thirty frames are 0.6 s, enough to walk the 1.5 units; the bound keeps a missing ad from
    // looping forever.
    for (int i = 0; i < 30 && !engine::Publisher::IsShowingAd(); ++i) Step();
    ASSERT_TRUE(engine::Publisher::IsShowingAd());
    EXPECT_EQ(Resources().Count(), 0);
    // Ten frames are 0.2 s, well inside the 0.5 s ad.
    Step(10);  // the game stands still while the ad shows
    EXPECT_EQ(Resources().Count(), 0);
    for (int i = 0; i < 40 && engine::Publisher::IsShowingAd(); ++i) Step();
    Release();
    ASSERT_EQ(Resources().Count(), 1);
    StackItem* taken = Resources().Stack.StackItemList[0].get();
    // Which of the two wins is left open; the test only requires that the other one is untouched:
    // collider on, no parent, not stacked and still in place.
    StackItem* refused = taken == &left ? &right : &left;
    EXPECT_TRUE(refused->TriggerCollider->enabled());
    EXPECT_EQ(refused->transform().parent(), nullptr);
    EXPECT_FALSE(refused->IsStacked());
    EXPECT_EQ(refused->transform().position().z, 1.5f);
}

}  // namespace
