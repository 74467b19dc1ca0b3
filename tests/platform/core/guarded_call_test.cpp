/*
 * Checks that GuardedCall turns any exception into a false result and a single error line, which
 * names the call and the object it was made for. The later tests cover an object destroyed during
 * the call, both in a component hook and in a subscriber list, where the line can no longer give a
 * name.
 */
#include "platform/core/guarded_call.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine_fixture.h"
#include "platform/core/log.h"
#include "platform/core/subscriber_list.h"

using namespace engine;

namespace {

class GuardedCallTest : public testing_support::EngineTest {};

struct Sheep : Component {};

TEST_F(GuardedCallTest, EveryFailureIsOneLineNamingTheCallAndItsObject) {
    Sheep& sheep = Engine().CreateObject("Sheep").AddComponent<Sheep>();
    struct Case {
        const char* what;
        const Object* who;
        std::function<void()> call;
        const char* line;
        const char* context;
    };
    // A component is named by its game object, so both kinds of pointer give the same line. A null
    // object drops the "of" part and leaves the context empty. The thrown 42 is no std::exception
    // and has no text to show.
    const Case cases[] = {
        {"shearing", &sheep, [] { throw std::runtime_error("no wool"); }, "Exception in shearing of Sheep: no wool",
         "Sheep"},
        {"shearing", &sheep.gameObject(), [] { throw std::logic_error("no wool"); },
         "Exception in shearing of Sheep: no wool", "Sheep"},
        {"shearing", &sheep, [] { throw 42; }, "Exception in shearing of Sheep: unknown exception", "Sheep"},
        {"delayed call", nullptr, [] { throw std::runtime_error("late"); }, "Exception in delayed call: late", ""},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(GuardedCall(c.what, c.who, c.call));
        ASSERT_EQ(log.Lines().size(), 1u) << c.line;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_EQ(log.Lines()[0].message, c.line);
        EXPECT_EQ(log.Lines()[0].context, c.context);
    }
    EXPECT_TRUE(GuardedCall("shearing", &sheep, [] {}));
}

TEST_F(GuardedCallTest, AHookThatDestroysItsOwnObjectAndThenThrowsIsReportedSafely) {
    struct SelfDestroying : Component {
        void Update() override {
            // The component is gone after this call, so the throw below must not touch any member.
            engine().DestroyImmediate(gameObject());
            throw std::runtime_error("gone");
        }
    };
    Engine().CreateObject("Ram").AddComponent<SelfDestroying>();
    LogCapture log;
    Frames(1);
    EXPECT_EQ(log.Count("Exception in Update of an object destroyed by the call: gone"), 1);
}

TEST_F(GuardedCallTest, ListenersToldAfterTheirObjectWentNameItNoMore) {
    GameObject& gate = Engine().CreateObject("Gate");
    SubscriberList<> opened;
    // Must be subscribed before the failing listener: the gate has to be gone by the time that one
    // throws.
    const Subscription closing = opened.Subscribe([&] { Engine().DestroyImmediate(gate); });
    const Subscription failing = opened.Subscribe([] { throw std::runtime_error("stuck"); });
    LogCapture log;
    opened.InvokeGuarded("gate listener", &gate);
    EXPECT_EQ(log.Count("Exception in gate listener of an object destroyed by the call: stuck"), 1);
}

}  // namespace
