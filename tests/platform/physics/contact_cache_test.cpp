// What each collider keeps between steps (its body, its listeners, its contacts) stays true when
// the world around it changes: colliders moved to other bodies, listeners added and removed,
// parents switched, bodies switched off, added and destroyed.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "physics_fixture.h"

using namespace engine;
using physics_test::PhysicsTest;
using physics_test::Probe;

namespace {

using Strings = std::vector<std::string>;

// Also writes the notices of contacts that ended silently: "Zone.Ended(Item@Zone)".
class EndingProbe : public Probe {
public:
    explicit EndingProbe(physics_test::Journal* journal) : Probe(journal), _journal(journal) {}

private:
    void OnTriggerContactEnded(Collider& other, Collider& own) override {
        _journal->lines.push_back(gameObject().name + ".Ended(" + other.gameObject().name + "@" +
                                  own.gameObject().name + ")");
    }
    physics_test::Journal* _journal;
};

class ContactCacheTest : public PhysicsTest {
protected:
    // A kinematic body with a listener and no collider of its own.
    GameObject& Carrier(const std::string& name) {
        auto& go = Engine().CreateObject(name);
        go.AddComponent<Rigidbody>().isKinematic = true;
        go.AddComponent<Probe>(&journal);
        return go;
    }
    // A sphere on a child object of `parent`, without a listener.
    Collider& Item(Transform* parent) {
        auto& go = Engine().CreateObject("Item", parent);
        return go.AddComponent<SphereCollider>();
    }
};

TEST_F(ContactCacheTest, AColliderMovedToAnotherBodyReportsToThatBody) {
    struct Case {
        const char* name;
        bool worldPositionStays;
    };
    for (const Case& c : {Case{"keeping its world placement", true}, Case{"keeping its local values", false}}) {
        SCOPED_TRACE(c.name);
        RestartEngine();
        journal.Clear();
        Zone("Zone", {0, 0, 0});
        auto& a = Carrier("A");
        auto& b = Carrier("B");
        Collider& item = Item(&a.transform());
        Step();
        ASSERT_EQ(TakeLines(), (Strings{"Zone.Enter(Item)", "A.Enter(Zone)"}));

        item.transform().SetParent(&b.transform(), c.worldPositionStays);
        EXPECT_EQ(item.attachedRigidbody(), b.GetComponent<Rigidbody>());
        Step();
        EXPECT_EQ(TakeLines(), (Strings{"Zone.Stay(Item)", "B.Stay(Zone)"}));
        b.GetComponent<Rigidbody>()->SetEnabled(false);  // the item's pairs go with its new body
        Step();
        EXPECT_EQ(TakeLines(), Strings{});
        EXPECT_EQ(World().contactCount(), 0u);
    }
}

// A collider without a body is static and pairs with no static zone; moved under a body, it is
// the body's from the next step on, and moved out again it is static once more.
TEST_F(ContactCacheTest, SwitchingTheParentBetweenABodyAndAPlainObjectMakesTheColliderMoveOrStand) {
    Zone("Zone", {0, 0, 0});
    auto& holder = Engine().CreateObject("Holder");
    auto& carrier = Carrier("Carrier");
    Collider& item = Item(&holder.transform());
    Step();
    EXPECT_EQ(TakeLines(), Strings{});

    item.transform().SetParent(&carrier.transform());
    Step();
    EXPECT_EQ(TakeLines(), (Strings{"Zone.Enter(Item)", "Carrier.Enter(Zone)"}));
    item.transform().SetParent(&holder.transform());
    EXPECT_EQ(item.attachedRigidbody(), nullptr);
    Step();  // the item's listeners are those of where it now is
    EXPECT_EQ(TakeLines(), (Strings{"Zone.Exit(Item)"}));
}

TEST_F(ContactCacheTest, AListenerAddedToAnObjectAlreadyInAZoneHearsFromTheNextStep) {
    struct Case {
        const char* name;
        bool onTheBodysObject;  // else on the collider's own object
    };
    for (const Case& c : {Case{"on the collider's object", false}, Case{"on the body's object above", true}}) {
        SCOPED_TRACE(c.name);
        RestartEngine();
        journal.Clear();
        Zone("Zone", {0, 0, 0});
        auto& carrier = Engine().CreateObject("Carrier");
        carrier.AddComponent<Rigidbody>().isKinematic = true;
        Collider& item = Item(&carrier.transform());
        Step();
        ASSERT_EQ(TakeLines(), (Strings{"Zone.Enter(Item)"}));

        GameObject& host = c.onTheBodysObject ? carrier : item.gameObject();
        host.AddComponent<Probe>(&journal);
        Step();
        EXPECT_EQ(TakeLines(), (Strings{"Zone.Stay(Item)", host.name + ".Stay(Zone)"}));
        item.transform().SetPosition({5, 0, 0});
        Step();
        EXPECT_EQ(TakeLines(), (Strings{"Zone.Exit(Item)", host.name + ".Exit(Zone)"}));
    }
}

TEST_F(ContactCacheTest, AListenerRemovedWhileInAZoneHearsNothingMore) {
    auto& zone = Zone("Zone", {0, 0, 0});
    Body("Body", {0, 0, 0});
    auto& second = zone.AddComponent<Probe>(&journal);
    Step();
    ASSERT_EQ(TakeLines().size(), 3u);

    Engine().DestroyImmediate(*zone.GetComponent<Probe>());
    ASSERT_EQ(zone.GetComponent<Probe>(), &second);
    Step();
    EXPECT_EQ(TakeLines(), (Strings{"Zone.Stay(Body)", "Body.Stay(Zone)"}));
    Engine().Destroy(second);
    Step();  // destroyed at the end of this frame, after the step
    TakeLines();
    Step();
    EXPECT_EQ(TakeLines(), (Strings{"Body.Stay(Zone)"}));
}

// Inner body inside an outer one: the collider moves with the nearest body that is on.
TEST_F(ContactCacheTest, ABodySwitchedOffOrDestroyedHandsItsCollidersToTheBodyAbove) {
    using Action = std::function<void(GameObject & inner)>;
    struct Case {
        const char* name;
        Action off, on;
    };
    const Case cases[] = {
        {"switched off and on", [](GameObject& inner) { inner.GetComponent<Rigidbody>()->SetEnabled(false); },
         [](GameObject& inner) { inner.GetComponent<Rigidbody>()->SetEnabled(true); }},
        {"destroyed and added anew",
         [this](GameObject& inner) { Engine().DestroyImmediate(*inner.GetComponent<Rigidbody>()); },
         [](GameObject& inner) { inner.AddComponent<Rigidbody>().isKinematic = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartEngine();
        journal.Clear();
        Zone("Zone", {0, 0, 0});
        auto& outer = Carrier("Outer");
        auto& inner = Carrier("Inner");
        inner.transform().SetParent(&outer.transform());
        Collider& item = Item(&inner.transform());
        Step();
        ASSERT_EQ(TakeLines(), (Strings{"Zone.Enter(Item)", "Inner.Enter(Zone)"}));

        c.off(inner);
        EXPECT_EQ(item.attachedRigidbody(), outer.GetComponent<Rigidbody>());
        Step();  // the contact ended silently with the inner body; the outer one brings it back
        EXPECT_EQ(TakeLines(), (Strings{"Zone.Enter(Item)", "Outer.Enter(Zone)"}));
        c.on(inner);  // the inner body takes the collider back, contacts and all
        EXPECT_EQ(item.attachedRigidbody(), inner.GetComponent<Rigidbody>());
        Step();
        EXPECT_EQ(TakeLines(), (Strings{"Zone.Stay(Item)", "Inner.Stay(Zone)"}));
    }
}

// The notice goes to the listeners of both sides, the side that left first, but not to those on
// an object switching off.
TEST_F(ContactCacheTest, ContactsThatEndWithoutAnExitAreNoticedOnBothSides) {
    using Action = std::function<void(GameObject & body)>;
    struct Case {
        const char* name;
        Action off;
        Strings heard;
    };
    const Case cases[] = {
        {"collider switched off",
         [](GameObject& b) { b.GetComponent<Collider>()->SetEnabled(false); },
         {"Body.Ended(Zone@Body)", "Zone.Ended(Body@Zone)"}},
        {"body switched off",
         [](GameObject& b) { b.GetComponent<Rigidbody>()->SetEnabled(false); },
         {"Body.Ended(Zone@Body)", "Zone.Ended(Body@Zone)"}},
        {"object switched off", [](GameObject& b) { b.SetActive(false); }, {"Zone.Ended(Body@Zone)"}},
        {"destroyed", [this](GameObject& b) { Engine().DestroyImmediate(b); }, {"Zone.Ended(Body@Zone)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartEngine();
        journal.Clear();
        auto& zone = Engine().CreateObject("Zone");
        auto& box = zone.AddComponent<BoxCollider>();
        box.size = {2, 2, 2};
        box.isTrigger = true;
        zone.AddComponent<EndingProbe>(&journal);
        auto& body = Engine().CreateObject("Body");
        body.AddComponent<Rigidbody>().isKinematic = true;
        body.AddComponent<SphereCollider>();
        body.AddComponent<EndingProbe>(&journal);
        Step();
        ASSERT_EQ(TakeLines().size(), 2u);

        c.off(body);
        EXPECT_EQ(TakeLines(), c.heard);
        Step();
        for (const auto& line : TakeLines()) EXPECT_EQ(line.find("Exit"), std::string::npos) << line;
    }
}

// The world keeps what it reads of each collider on every step (its body, whether it is a trigger)
// beside its list of colliders; a collider that leaves hands its place to the last one, which
// takes along its own kind, and a kind changed in place counts from the next step.
TEST_F(ContactCacheTest, WhatTheWorldKeepsOfAColliderFollowsItWhenItsPlaceOrKindChanges) {
    struct Case {
        const char* name;
        // Builds the scene, colliders in the order they register; returns the change to make.
        std::function<std::function<void()>()> build;
        Strings heard;  // at the step after the change
    };
    const Case cases[] = {
        {"a body's collider that leaves hands its place to a static wall",
         [this] {
             auto& far = Body("Far", {20, 0, 0});
             Zone("Zone", {0, 0, 0});
             Engine().CreateObject("Wall").AddComponent<BoxCollider>();  // solid, static, inside the zone
             return [&far] { far.GetComponent<SphereCollider>()->SetEnabled(false); };
         },
         {}},
        {"a static zone that leaves hands its place to a body",
         [this] {
             auto& far = Zone("Far", {20, 0, 0});
             Zone("Zone", {0, 0, 0});
             Body("Body", {0, 0, 0});
             return [&far] { far.GetComponent<BoxCollider>()->SetEnabled(false); };
         },
         {"Zone.Stay(Body)", "Body.Stay(Zone)"}},
        {"a zone that stops being a trigger",
         [this] {
             auto& zone = Zone("Zone", {0, 0, 0});
             Body("Body", {0, 0, 0});
             return [&zone] { zone.GetComponent<BoxCollider>()->isTrigger = false; };
         },
         {"Zone.Exit(Body)", "Body.Exit(Zone)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartEngine();
        journal.Clear();
        const std::function<void()> change = c.build();
        Step();
        TakeLines();
        change();
        Step();
        EXPECT_EQ(TakeLines(), c.heard);
    }
}

// The listeners of one collider are told from a snapshot; one that another destroys at once is
// told nothing more, in that event or later.
TEST_F(ContactCacheTest, AListenerDestroyedAtOnceByAnotherOfTheSameZoneHearsNothingMore) {
    auto& zone = Zone("Zone", {0, 0, 0});
    auto* second = &zone.AddComponent<Probe>(&journal);
    Body("Body", {0, 0, 0});
    zone.GetComponent<Probe>()->react = [&](const std::string&, Collider&) {
        if (second) Engine().DestroyImmediate(*std::exchange(second, nullptr));
    };
    Step();
    EXPECT_EQ(TakeLines(), (Strings{"Zone.Enter(Body)", "Body.Enter(Zone)"}));
    Step();
    EXPECT_EQ(TakeLines(), (Strings{"Zone.Stay(Body)", "Body.Stay(Zone)"}));
}

}  // namespace
