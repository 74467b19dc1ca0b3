#include "platform/core/subscriber_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::SubscriberList;

namespace {

TEST(SubscriberListTest, TellsInOrderAndEndsWithTheToken) {
    SubscriberList<int> list;
    std::vector<std::string> told;
    auto a = list.Subscribe([&](int v) { told.push_back("a" + std::to_string(v)); });
    {
        auto b = list.Subscribe([&](int v) { told.push_back("b" + std::to_string(v)); });
        list.Invoke(1);
    }
    list.Invoke(2);
    EXPECT_EQ(told, (std::vector<std::string>{"a1", "b1", "a2"}));
    EXPECT_EQ(list.Count(), 1u);
}

TEST(SubscriberListTest, CallbacksMayChangeTheListWhileItIsTold) {
    SubscriberList<> list;
    std::vector<std::string> told;
    SubscriberList<>::Subscription second, late;
    auto first = list.Subscribe([&] {
        told.push_back("first");
        second.Reset();                                          // removed before its turn: not called
        late = list.Subscribe([&] { told.push_back("late"); });  // waits for the next time
    });
    second = list.Subscribe([&] { told.push_back("second"); });
    list.Invoke();
    EXPECT_EQ(told, (std::vector<std::string>{"first"}));
}

// Ended subscriptions leave their slots for later ones: a slot that the telling still walks, or
// whose callback is running, must not be handed out.
TEST(SubscriberListTest, ACallbackEndingItsOwnSubscriptionAndSubscribingAnotherRunsToItsEnd) {
    SubscriberList<> list;
    std::vector<std::string> told;
    SubscriberList<>::Subscription self, next;
    const std::string name(64, 's');  // a capture of its own on the heap, used after the change
    self = list.Subscribe([&, name] {
        self.Reset();
        next = list.Subscribe([&] { told.push_back("next"); });
        told.push_back(name);
    });
    list.Invoke();
    list.Invoke();
    EXPECT_EQ(told, (std::vector<std::string>{name, "next"}));
}

// The telling's working list is kept for the next telling: a telling from inside a callback
// must not reuse the one that the outer telling walks.
TEST(SubscriberListTest, ACallbackTellingItsOwnListAgainLetsBothTellingsReachEveryone) {
    SubscriberList<int> list;
    std::vector<std::string> told;
    auto first = list.Subscribe([&](int depth) {
        told.push_back("first" + std::to_string(depth));
        if (depth == 0) list.Invoke(1);
    });
    auto second = list.Subscribe([&](int depth) { told.push_back("second" + std::to_string(depth)); });
    auto third = list.Subscribe([&](int depth) { told.push_back("third" + std::to_string(depth)); });
    list.Invoke(0);
    EXPECT_EQ(told, (std::vector<std::string>{"first0", "first1", "second1", "third1", "second0", "third0"}));
}

TEST(SubscriberListTest, AListDestroyedByItsOwnCallbackFinishesTheTelling) {
    auto list = std::make_unique<SubscriberList<>>();
    std::vector<std::string> told;
    auto first = list->Subscribe([&] {
        told.push_back("first");
        list.reset();
    });
    auto second = list->Subscribe([&] { told.push_back("second"); });
    list->Invoke();
    EXPECT_EQ(told, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(first.active());
}

TEST(SubscriberListTest, ClearingMakesOutstandingTokensInert) {
    SubscriberList<int> list;
    int calls = 0;
    auto token = list.Subscribe([&](int) { ++calls; });
    list.Clear();
    EXPECT_FALSE(token.active());
    auto other = list.Subscribe([&](int) { calls += 10; });
    token.Reset();  // must not remove the new subscriber
    list.Invoke(0);
    EXPECT_EQ(calls, 10);
}

}  // namespace

namespace {

TEST(SubscriberListTest, ACopyStartsWithoutSubscribersAndReplacingAListEndsItsTokens) {
    SubscriberList<int> list;
    int calls = 0;
    auto token = list.Subscribe([&](int) { ++calls; });
    const SubscriberList<int> copy(list);
    EXPECT_EQ(copy.Count(), 0u);
    copy.Invoke(1);
    EXPECT_EQ(calls, 0);
    list = SubscriberList<int>();
    EXPECT_FALSE(token.active());
    list.Invoke(1);
    EXPECT_EQ(calls, 0);
}

TEST(SubscriberListTest, ATokenOutlivingItsListDoesNothing) {
    engine::Subscription token;
    {
        SubscriberList<> list;
        token = list.Subscribe([] {});
        EXPECT_TRUE(token.active());
    }
    EXPECT_FALSE(token.active());
    token.Reset();
}

}  // namespace
