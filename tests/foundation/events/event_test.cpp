/*
 * Checks typed events, the name-keyed EventManager behind them and the subscriber list they rest
 * on. An event carries a number as its name; subscribing registers that name with the manager, and
 * triggering calls whatever is registered under it, even when it was put there by name. Event
 * returns nothing, while Revent hands back an optional answer. Subscriptions last no longer than
 * the engine, although an event object may outlive it. The last two tests use the subscriber list
 * directly and need no engine.
 */
#include "foundation/events/event.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine_fixture.h"
#include "platform/core/math.h"

using namespace engine;
using Events::Callback;
using Events::Event;
using Events::EventManager;
using Events::ObjectArray;
using Events::Revent;
using Strings = std::vector<std::string>;

namespace {

class EventTest : public testing_support::EngineTest {};

// Listeners write to a shared log through a pointer, so the log shows who was called and in what
// order. Answer returns the label's length, which gives a Revent a predictable result.
struct Listener {
    Strings* log;
    std::string label;
    void OnPing() { log->push_back(label); }
    void OnOther() { log->push_back(label + "-other"); }
    int Answer() { return static_cast<int>(label.size()); }
};

// A class hierarchy as the agents have it: methods declared in the base, one of them overridden.
struct Agent {
    virtual ~Agent() = default;
    void Arrived() {}
    void Look() const {}
    virtual void Turn() {}
    virtual void Rest() {}
};
// Arrived and Look are not redeclared here, so &Sheep::Arrived is really a pointer to a member of
// Agent. The comparison cases rely on that.
struct Sheep : Agent {
    void Turn() override {}
};
struct Tag {
    int tag = 0;
};
struct TaggedSheep : Tag, Sheep {};  // its Agent part does not start at the object's address

void FreePing() {}
void OtherFreePing() {}

TEST_F(EventTest, EventsAreNumberedInConstructionOrderAcrossTypes) {
    Event<> a;
    Revent<int> b;
    Event<int, float> c;
    // Numbers are checked relative to the first event, as the starting value is not fixed: if a is
    // 5, b must be 6 and c must be 7.
    const int first = std::stoi(a.Name);
    EXPECT_EQ(b.Name, std::to_string(first + 1));
    EXPECT_EQ(c.Name, std::to_string(first + 2));

    // A copy (a cloned component's event) is a separate event with no subscribers.
    Strings log;
    Listener l{&log, "l"};
    a.StartListening({&l, &Listener::OnPing});
    // Copied after the subscription, so a copy that shared the name or the subscribers would write
    // to the log.
    Event<> copy(a);
    EXPECT_NE(copy.Name, a.Name);
    copy.TriggerEvent();
    EXPECT_TRUE(log.empty());
}

TEST_F(EventTest, SubscribersRunInSubscriptionOrderOnEveryTrigger) {
    Strings log;
    Listener first{&log, "first"}, second{&log, "second"};
    Event<> ping;
    ping.StartListening({&first, &Listener::OnPing});
    ping.StartListening({&second, &Listener::OnPing});
    ping.TriggerEvent();
    ping.TriggerEvent();
    EXPECT_EQ(log, (Strings{"first", "second", "first", "second"}));
}

TEST_F(EventTest, CallbacksCompareByTargetAndMethod) {
    Strings log;
    Listener a{&log, "a"}, b{&log, "b"};
    Sheep sheep;
    TaggedSheep tagged;
    Agent* asAgent = &sheep;
    // A lambda has no equality operator, so a wrapped one can be recognised only by its wrapper:
    // copies of one Callback are equal, but wrapping the same lambda twice gives two different
    // callbacks.
    auto capturing = [&log] { log.push_back("x"); };
    Callback<void()> wrapped(capturing);
    struct Case {
        const char* what;
        Callback<void()> left, right;
        bool equal;
    };
    // StopListening depends on this equality to find a subscription. The inheritance cases matter
    // because an agent may subscribe through a derived pointer and unsubscribe through a base
    // pointer, and both must name the same target and method.
    const Case cases[] = {
        {"same object and method", {&a, &Listener::OnPing}, {&a, &Listener::OnPing}, true},
        {"another object", {&a, &Listener::OnPing}, {&b, &Listener::OnPing}, false},
        {"another method", {&a, &Listener::OnPing}, {&a, &Listener::OnOther}, false},
        {"same free function", &FreePing, &FreePing, true},
        {"another free function", &FreePing, &OtherFreePing, false},
        {"copies of a wrapped lambda", wrapped, wrapped, true},
        {"the same lambda wrapped twice", Callback<void()>(capturing), Callback<void()>(capturing), false},
        {"member against function", {&a, &Listener::OnPing}, &FreePing, false},
        {"inherited method via derived and base", {&sheep, &Sheep::Arrived}, {asAgent, &Agent::Arrived}, true},
        {"base part at an offset",
         {&tagged, &TaggedSheep::Arrived},
         {static_cast<Agent*>(&tagged), &Agent::Arrived},
         true},
        {"const method via const pointers",
         {static_cast<const Sheep*>(&sheep), &Sheep::Look},
         {static_cast<const Agent*>(asAgent), &Agent::Look},
         true},
        {"virtual method via derived and base", {&sheep, &Agent::Turn}, {asAgent, &Agent::Turn}, true},
        {"another virtual method", {&sheep, &Agent::Turn}, {asAgent, &Agent::Rest}, false},
        {"inherited method of another object", {&sheep, &Sheep::Arrived}, {&tagged, &Agent::Arrived}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.left == c.right, c.equal) << c.what;
}

TEST_F(EventTest, UnsubscribingRemovesOneMatchingSubscription) {
    Strings log;
    Listener a{&log, "a"}, b{&log, "b"};
    Event<> ping;
    ping.StartListening({&a, &Listener::OnPing});
    ping.StartListening({&b, &Listener::OnPing});
    ping.StartListening({&a, &Listener::OnPing});
    // The list is a, b, a. Dropping the last entry leaves a, b; dropping the first would leave b,
    // a, which the check on the log would catch.
    ping.StopListening({&a, &Listener::OnPing});   // the later of the two
    ping.StopListening({&b, &Listener::OnOther});  // never subscribed: no change
    ping.TriggerEvent();
    EXPECT_EQ(log, (Strings{"a", "b"}));

    log.clear();
    ping.StopListening({&a, &Listener::OnPing});
    ping.StopListening({&b, &Listener::OnPing});
    EXPECT_NO_THROW(ping.TriggerEvent());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(EventManager::IsRegistered(ping.Name)) << "a name stays registered without subscribers";

    Event<> never;
    // Unsubscribing from an event nobody subscribed to must not register its name as a side
    // effect.
    never.StopListening({&a, &Listener::OnPing});
    EXPECT_FALSE(EventManager::IsRegistered(never.Name));
}

TEST_F(EventTest, ReventAnswersWithTheLastSubscriber) {
    Revent<int, std::string> describe;
    // An empty optional means that nobody answered, which stays distinct from an answer of 0 or an
    // empty string.
    EXPECT_EQ(describe.TriggerEvent(3), std::nullopt) << "nobody subscribed";
    describe.StartListening([](int n) { return "first " + std::to_string(n); });
    describe.StartListening([](int n) { return "second " + std::to_string(n); });
    // Of the two answers, "first 7" is dropped and the later subscriber's is returned.
    EXPECT_EQ(describe.TriggerEvent(7), "second 7");

    Strings log;
    Listener l{&log, "four"};
    Revent<int> size;
    size.StartListening({&l, &Listener::Answer});
    EXPECT_EQ(size.TriggerEvent(), 4);
    size.StopListening({&l, &Listener::Answer});
    // Removing the last subscriber brings back the empty answer, although the name has been
    // registered before.
    EXPECT_EQ(size.TriggerEvent(), std::nullopt);
}

TEST_F(EventTest, ArgumentsArriveAsCopiesAndAnEmptyAmountStaysEmpty) {
    Event<Vector3, std::optional<float>> collect;
    std::vector<std::optional<float>> amounts;
    std::vector<Vector3> positions;
    collect.StartListening([&](Vector3 p, std::optional<float> amount) {
        positions.push_back(p);
        amounts.push_back(amount);
        p.x = 99;  // the next subscriber still sees the published value
    });
    collect.StartListening([&](Vector3 p, std::optional<float>) { positions.push_back(p); });
    Vector3 where{1, 2, 3};
    collect.TriggerEvent(where, std::nullopt);
    collect.TriggerEvent(where, 2.5f);
    // Stops the test here if a trigger was missed, since the next lines index both entries.
    ASSERT_EQ(amounts.size(), 2u);
    EXPECT_FALSE(amounts[0].has_value());
    EXPECT_EQ(amounts[1], 2.5f);
    // Two subscribers and two triggers give four positions. A shared argument would show 99 for
    // the second subscriber.
    for (const Vector3& p : positions) EXPECT_EQ(p.x, 1);
}

TEST_F(EventTest, ASubscribersFailureStopsTheTriggerAndReachesThePublisher) {
    Strings log;
    Event<int> numbers;
    // Three subscribers, with the failing one in the middle: for -1 the first logs, the second
    // throws and the third must not run. The exception reaches the caller with its own type.
    numbers.StartListening([&](int) { log.push_back("before"); });
    numbers.StartListening([](int n) {
        if (n < 0) throw std::domain_error("negative");
    });
    numbers.StartListening([&](int) { log.push_back("after"); });
    EXPECT_THROW(numbers.TriggerEvent(-1), std::domain_error);
    EXPECT_EQ(log, (Strings{"before"}));
}

TEST_F(EventTest, NameBasedSubscriptionTakesOverTheName) {
    Strings log;
    Event<int> numbers;
    numbers.StartListening([&](int n) { log.push_back("event " + std::to_string(n)); });
    Callback<void(int)> byName([&](int n) { log.push_back("by name " + std::to_string(n)); });
    // Subscribing by name replaces the event's own subscribers and does not join them, so "event
    // 1" never appears in the log.
    EventManager::StartListening(numbers.Name, byName);
    numbers.TriggerEvent(1);
    EventManager::TriggerEvent(numbers.Name, {std::any(2)});
    EXPECT_EQ(log, (Strings{"by name 1", "by name 2"}));

    log.clear();
    EventManager::StopListening(numbers.Name, byName);
    // The subscriber that was replaced does not come back once the named one is gone.
    numbers.TriggerEvent(3);
    EXPECT_TRUE(log.empty());

    // A name needs no Event object behind it, and a callback with a return value can be registered
    // as well. Provoke gives the answer as std::any, so the caller must cast to the exact type.
    EventManager::StartListening("answers", Callback<int(int)>([](int n) { return n * 2; }));
    EXPECT_EQ(std::any_cast<int>(EventManager::Provoke("answers", {std::any(21)})), 42);
    EXPECT_NO_THROW(EventManager::TriggerRevent("answers", {std::any(21)}));  // dispatches, returns nothing
}

TEST_F(EventTest, HandMadeArgumentArraysAreChecked) {
    Event<int, float> pair;
    pair.StartListening([](int, float) {});
    // std::any_cast does not convert: 2.0 is a double while the event expects a float, so the call
    // throws. With 2.0f below it succeeds.
    EXPECT_THROW(EventManager::Invoke(pair.Name, {std::any(1), std::any(2.0)}), std::bad_any_cast);
    // One argument for a two-parameter event is reported as out_of_range before the missing one is
    // read.
    EXPECT_THROW(EventManager::Invoke(pair.Name, {std::any(1)}), std::out_of_range);
    EXPECT_NO_THROW(EventManager::Invoke(pair.Name, {std::any(1), std::any(2.0f)}));

    Event<> plain;
    plain.StartListening([] {});
    // An Event<> has no answer to give, so asking for one is an error even though it has a
    // subscriber.
    EXPECT_THROW(EventManager::Provoke(plain.Name), Events::NotImplementedError);

    // An unknown name is ignored, and its arguments are not checked as there is no signature to
    // check them against.
    EXPECT_NO_THROW(EventManager::Invoke("never registered", {std::any(1)}));
    EXPECT_FALSE(EventManager::Provoke("never registered").has_value());
}

TEST_F(EventTest, ADestroyedComponentIsNoLongerCalled) {
    // The count lives in the test and is reached by pointer, so it can still be read after the
    // component is destroyed.
    struct Counter : Component {
        int* calls;
        explicit Counter(int* c) : calls(c) {}
        void OnPing() { ++*calls; }
    };
    struct Beeper {  // not an engine object itself
        int* beeps = nullptr;
        void OnPing() { ++*beeps; }
    };
    // OnPing comes from Beeper, which the engine knows nothing of. Whether the target is still
    // alive has to be judged from the component that was passed in, not from the class that
    // declares the method.
    struct BeepingCounter : Component, Beeper {};
    int calls = 0, beeps = 0;
    Event<> ping;
    auto& object = Engine().CreateObject("Counter");
    ping.StartListening({&object.AddComponent<Counter>(&calls), &Counter::OnPing});
    auto& beeper = object.AddComponent<BeepingCounter>();
    beeper.beeps = &beeps;
    ping.StartListening({&beeper, &BeepingCounter::OnPing});  // method of the plain base
    ping.TriggerEvent();
    Engine().DestroyImmediate(object);  // never unsubscribed
    // Both targets are gone by now. Their counts stay at 1 because the trigger passes over them.
    ping.TriggerEvent();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(beeps, 1);
}

TEST_F(EventTest, AFreshEngineStartsWithoutSubscriptions) {
    static Event<> s_ping;  // a publisher's static event outlives engines
    int calls = 0;
    s_ping.StartListening([&] { ++calls; });
    EventManager::StartListening("named", Callback<void()>([&] { ++calls; }));
    // Both kinds of subscription, through an event and by a plain name, must vanish with the old
    // engine. The event object itself stays usable.
    RestartEngine();
    s_ping.TriggerEvent();
    EventManager::TriggerEvent("named");
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(EventManager::IsRegistered(s_ping.Name));
    EXPECT_FALSE(EventManager::IsRegistered("named"));
}

TEST(EventSubscribers, ChangesDuringATriggerApplyToTheNextOne) {
    Events::Subscribers<void()> list;
    int late = 0;
    Callback<void()> lateOne([&] { ++late; });
    // Adds to the list while that list is being invoked. The new entry has to wait, so late is
    // still 0 after the first pass.
    Callback<void()> adder([&] { list.Add(lateOne); });
    list.Add(adder);
    list.Invoke();
    EXPECT_EQ(late, 0);
    // Without this the second pass would add lateOne once more while running.
    list.Remove(adder);
    list.Invoke();
    EXPECT_EQ(late, 1);
}

TEST(EventSubscribers, ConcurrentSubscriptionsAreNotLost) {
    Events::Subscribers<void()> list;
    // Two threads add 500 entries each, so 1000 are expected; an unguarded list could lose some to
    // overlapping updates. Add does not merge entries, so the total is exact.
    constexpr int kPerThread = 500;
    auto subscribe = [&] {
        for (int i = 0; i < kPerThread; ++i) list.Add(Callback<void()>([] {}));
    };
    std::thread a(subscribe), b(subscribe);
    a.join();
    b.join();
    EXPECT_EQ(list.Count(), 2u * kPerThread);
}

}  // namespace
