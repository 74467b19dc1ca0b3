/*
 * Pins down which collider pairs report trigger contacts, in what order, and which objects hear
 * them. The tests place objects, advance physics with Step() and compare the lines that probes
 * have written to the shared journal. TakeLines() hands over only what came since the previous
 * call, so the place of each call decides which step is being checked. A move or a switch made
 * between two steps shows up in the lines of the next one. Tests driven by a table restart the
 * engine for every row, so no contact carries over into the next case.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "physics_fixture.h"

using namespace engine;
using physics_test::PhysicsTest;
using physics_test::Probe;

namespace {

using Strings = std::vector<std::string>;

TEST_F(PhysicsTest, ContactsEnterThenStayThenExitAcrossSteps) {
    Zone("Zone", {0, 0, 0});
    auto& body = Body("Body", {5, 0, 0});
    bool inStep = false;
    // The hook runs inside the callback, so the flag holds what the clock said at that moment. It
    // starts false and can only turn true if a callback ran during a fixed step.
    body.GetComponent<Probe>()->react = [&](const std::string&, Collider&) { inStep = Engine().time().inFixedStep; };
    // At x = 5 the body is clear of the zone, and this step shows that a pair apart writes
    // nothing.
    Step();
    EXPECT_EQ(TakeLines(), Strings{});

    body.transform().SetPosition({1.2f, 0, 0});  // the sphere reaches 0.3 m into the box
    Step();
    EXPECT_EQ(TakeLines(), (Strings{"Zone.Enter(Body)", "Body.Enter(Zone)"}));
    EXPECT_TRUE(inStep);
    // Two rounds show that Stay repeats on each step the overlap lasts, and that Enter does not
    // come back.
    for (int i = 0; i < 2; ++i) {
        Step();
        EXPECT_EQ(TakeLines(), (Strings{"Zone.Stay(Body)", "Body.Stay(Zone)"}));
    }
    body.transform().SetPosition({1.6f, 0, 0});  // touching is not overlapping
    Step();
    EXPECT_EQ(TakeLines(), (Strings{"Zone.Exit(Body)", "Body.Exit(Zone)"}));
    Step();
    EXPECT_EQ(TakeLines(), Strings{});
    // An ended contact has to leave the world's records as well, not merely fall silent.
    EXPECT_EQ(World().contactCount(), 0u);
}

TEST_F(PhysicsTest, OnlyPairsWithATriggerAndABodyReport) {
    enum Kind { StaticTrigger, StaticSolid, KinematicTrigger, KinematicSolid, MovingSolid, Character, OffBodySolid };
    struct Case {
        Kind a, b;
        bool reports;
    };
    // A pair reports when at least one side is a trigger and at least one side has an enabled body
    // or a character controller. KinematicSolid with MovingSolid has two bodies but no trigger, so
    // it is silent; two static triggers have no body, so they are silent too. StaticTrigger with
    // MovingSolid meets both conditions.
    const Case cases[] = {
        {StaticTrigger, StaticTrigger, false}, {StaticTrigger, StaticSolid, false},
        {StaticTrigger, KinematicSolid, true}, {StaticTrigger, MovingSolid, true},
        {StaticSolid, KinematicTrigger, true}, {KinematicTrigger, KinematicTrigger, true},
        {KinematicSolid, MovingSolid, false},  {StaticTrigger, Character, true},
        {StaticSolid, Character, false},       {KinematicTrigger, Character, true},
        {StaticTrigger, OffBodySolid, false},  // a switched-off body leaves its collider static
    };
    auto make = [&](Kind kind, const std::string& name) -> GameObject& {
        auto& go = Engine().CreateObject(name);
        go.AddComponent<Probe>(&journal);
        // A character gets neither a collider nor a rigidbody here: the controller alone has to
        // make it overlap triggers and count as a body.
        if (kind == Character) {
            go.AddComponent<CharacterController>();
            return go;
        }
        if (kind == KinematicTrigger || kind == KinematicSolid || kind == MovingSolid || kind == OffBodySolid) {
            auto& rb = go.AddComponent<Rigidbody>();
            // OffBodySolid is kinematic as well as disabled, so only the disabled state sets it
            // apart from KinematicSolid.
            rb.isKinematic = kind != MovingSolid;
            // Without gravity the moving body stays where the test put it while the step runs.
            rb.useGravity = false;
            rb.SetEnabled(kind != OffBodySolid);
        }
        go.AddComponent<BoxCollider>().isTrigger = kind == StaticTrigger || kind == KinematicTrigger;
        return go;
    };
    for (const Case& c : cases) {
        // The kinds print as their numbers in the enum, so a failure for StaticTrigger with
        // MovingSolid reads "kinds 0 and 4".
        SCOPED_TRACE(testing::Message() << "kinds " << c.a << " and " << c.b);
        RestartEngine();
        make(c.a, "A");
        // Half a metre apart, the default shapes still overlap, so a silent row is due to the
        // kinds and not to the distance.
        make(c.b, "B").transform().SetPosition({0.5f, 0, 0});
        Step();
        // A is created first and is expected first; a reporting pair tells both sides in the same
        // step.
        const Strings expected = c.reports ? Strings{"A.Enter(B)", "B.Enter(A)"} : Strings{};
        EXPECT_EQ(TakeLines(), expected);
    }
}

TEST_F(PhysicsTest, CollidersOfOneBodyNeverReportEachOther) {
    auto& player = Body("Player", {0, 0, 0});
    // The child has no rigidbody of its own, so its collider belongs to the player's body. The two
    // overlap, and a trigger and a body are both present, so only that shared body keeps the pair
    // silent.
    auto& zone = Engine().CreateObject("Collector", &player.transform());
    zone.AddComponent<SphereCollider>().isTrigger = true;
    zone.AddComponent<Probe>(&journal);
    Step();
    Step();
    EXPECT_EQ(TakeLines(), Strings{});
}

// Contacts lost by switching off or destroying a side end without an Exit on either side, unlike
// contacts lost by moving apart. Once switched on again, the pair starts afresh with Enter.
TEST_F(PhysicsTest, SwitchingOffEndsContactsSilentlyAndSwitchingOnEntersAgain) {
    using Action = std::function<void(GameObject & body, GameObject & holder)>;
    struct Case {
        const char* name;
        Action off;
        // A row that passes nullptr leaves this function empty, which the loop tests before it
        // tries to switch anything back on.
        Action on;      // empty: gone for good
        bool onAtOnce;  // switched on again before the next step
    };
    const Case cases[] = {
        {"collider disabled", [](GameObject& b, GameObject&) { b.GetComponent<Collider>()->SetEnabled(false); },
         [](GameObject& b, GameObject&) { b.GetComponent<Collider>()->SetEnabled(true); }, false},
        {"body disabled", [](GameObject& b, GameObject&) { b.GetComponent<Rigidbody>()->SetEnabled(false); },
         [](GameObject& b, GameObject&) { b.GetComponent<Rigidbody>()->SetEnabled(true); }, false},
        {"body off and on between two steps",
         [](GameObject& b, GameObject&) { b.GetComponent<Rigidbody>()->SetEnabled(false); },
         [](GameObject& b, GameObject&) { b.GetComponent<Rigidbody>()->SetEnabled(true); }, true},
        {"object switched off", [](GameObject& b, GameObject&) { b.SetActive(false); },
         [](GameObject& b, GameObject&) { b.SetActive(true); }, false},
        {"parent switched off", [](GameObject&, GameObject& h) { h.SetActive(false); },
         [](GameObject&, GameObject& h) { h.SetActive(true); }, false},
        {"off and on between two steps", [](GameObject& b, GameObject&) { b.SetActive(false); },
         [](GameObject& b, GameObject&) { b.SetActive(true); }, true},
        {"destroyed at once", [this](GameObject& b, GameObject&) { Engine().DestroyImmediate(b); }, nullptr, false},
        {"destroyed at the end of the frame", [this](GameObject& b, GameObject&) { Engine().Destroy(b); }, nullptr,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartEngine();
        journal.Clear();
        Zone("Zone", {0, 0, 0});
        auto& holder = Engine().CreateObject("Holder");
        auto& body = Body("Body", {0, 0, 0});
        body.transform().SetParent(&holder.transform());
        Step();
        Step();
        // The first step writes two Enter lines and the second two Stay lines, so the contact is
        // well established before it is cut.
        ASSERT_EQ(TakeLines().size(), 2u + 2u);
        c.off(body, holder);
        // Had the contact outlived the short switch-off, this step would write Stay. Enter shows
        // that it ended at the moment of switching off and not when the next step looked.
        if (c.onAtOnce) {
            c.on(body, holder);
            Step();
            EXPECT_EQ(TakeLines(), (Strings{"Zone.Enter(Body)", "Body.Enter(Zone)"}));
            continue;
        }
        Step();
        Step();
        // Only Exit lines are ruled out here. An object waiting for the end of the frame to be
        // destroyed can still take part in a step, so Stay lines are no failure.
        for (const auto& line : TakeLines()) EXPECT_EQ(line.find("Exit"), std::string::npos) << line;
        EXPECT_EQ(World().contactCount(), 0u);
        if (!c.on) continue;
        c.on(body, holder);
        Step();
        EXPECT_EQ(TakeLines(), (Strings{"Zone.Enter(Body)", "Body.Enter(Zone)"}));
    }
}

TEST_F(PhysicsTest, DisablingABodyEndsTheContactsOfItsChildCollidersOnBothSides) {
    Zone("Zone", {0, 0, 0});
    auto& player = Engine().CreateObject("Player");
    auto& body = player.AddComponent<Rigidbody>();
    body.isKinematic = true;
    player.AddComponent<Probe>(&journal);
    // A nearer body that is switched off leaves the child to the player's body.
    auto& child = Engine().CreateObject("Child", &player.transform());
    child.AddComponent<SphereCollider>();
    // This body is nearer to the child's collider than the player's, but being disabled it must
    // not claim the collider.
    child.AddComponent<Rigidbody>().SetEnabled(false);
    Step();
    // The zone is told of the collider's object, Child, while the callback on the other side goes
    // to Player, which holds the body. Child has no probe and writes nothing.
    ASSERT_EQ(TakeLines(), (Strings{"Zone.Enter(Child)", "Player.Enter(Zone)"}));

    // With both bodies off the child's collider is static, and so is the zone, so the pair no
    // longer qualifies and ends without an Exit.
    body.SetEnabled(false);
    Step();
    EXPECT_EQ(TakeLines(), Strings{});
    EXPECT_EQ(World().contactCount(), 0u);
    body.SetEnabled(true);
    Step();
    EXPECT_EQ(TakeLines(), (Strings{"Zone.Enter(Child)", "Player.Enter(Zone)"}));
}

// Callbacks run while the step is still handing out its contacts, so one of them can remove an
// object that others are about to hear of. What was switched off or destroyed must get no further
// callbacks in that step, and contacts it had no part in must carry on.
TEST_F(PhysicsTest, CallbacksMayEndOtherContactsOfTheSameStep) {
    int reacted = 0;  // enters heard by a case that acts on the first one only
    struct Case {
        const char* name;
        std::function<void(GameObject& self, Collider& other)> react;  // run by Z1 on enter
        // All lines expected from the step in which Z1 reacts, and from the one after it.
        Strings sameStep, nextStep;
    };
    // When B goes at once, only Z1's own line appears: B.Enter(Z1) and both lines of the Z2 pair
    // are dropped. When Z1 removes itself, B hears nothing of Z1, but the Z2 pair enters and then
    // stays as usual. Destruction at the end of the frame still lets all four Enter lines through.
    const Case cases[] = {
        {"switch the other off",
         [](GameObject&, Collider& o) { o.gameObject().SetActive(false); },
         {"Z1.Enter(B)"},
         {}},
        {"destroy the other at once",
         [this](GameObject&, Collider& o) { Engine().DestroyImmediate(o.gameObject()); },
         {"Z1.Enter(B)"},
         {}},
        {"destroy itself at once",
         [this](GameObject& self, Collider&) { Engine().DestroyImmediate(self); },
         {"Z1.Enter(B)", "Z2.Enter(B)", "B.Enter(Z2)"},
         {"Z2.Stay(B)", "B.Stay(Z2)"}},
        {"destroy the other at the end of the frame",
         [this](GameObject&, Collider& o) { Engine().Destroy(o.gameObject()); },
         {"Z1.Enter(B)", "B.Enter(Z1)", "Z2.Enter(B)", "B.Enter(Z2)"},
         {}},
        {"disable its own collider",
         [](GameObject& self, Collider&) { self.GetComponent<Collider>()->SetEnabled(false); },
         {"Z1.Enter(B)", "Z2.Enter(B)", "B.Enter(Z2)"},
         {"Z2.Stay(B)", "B.Stay(Z2)"}},
        {"switch the other off and on again, as a pool hands an item straight back out",
         [&reacted](GameObject&, Collider& o) {
             // The next step brings a fresh Enter to Z1. Without this guard B would be switched
             // off again there, and the other three lines of that step would never appear.
             if (reacted++ > 0) return;
             o.gameObject().SetActive(false);
             o.gameObject().SetActive(true);
         },
         {"Z1.Enter(B)"},
         {"Z1.Enter(B)", "B.Enter(Z1)", "Z2.Enter(B)", "B.Enter(Z2)"}},
        {"move the other away",
         [](GameObject&, Collider& o) {
             // The step has already settled which pairs overlap, so all four Enter lines still
             // arrive and the Exit lines follow one step later.
             o.transform().SetPosition({50, 0, 0});
         },
         {"Z1.Enter(B)", "B.Enter(Z1)", "Z2.Enter(B)", "B.Enter(Z2)"},
         {"Z1.Exit(B)", "B.Exit(Z1)", "Z2.Exit(B)", "B.Exit(Z2)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartEngine();
        journal.Clear();
        reacted = 0;
        auto& z1 = Zone("Z1", {0, 0, 0});
        // B at 0.2 overlaps both zones. The zones overlap each other too, but neither has a body,
        // so that pair adds no lines.
        Zone("Z2", {0.5f, 0, 0});
        Body("B", {0.2f, 0, 0});
        // The probe passes in the kind of callback; acting on Enter alone keeps a later Stay or
        // Exit from running the case's action again.
        z1.GetComponent<Probe>()->react = [&](const std::string& kind, Collider& other) {
            if (kind == "Enter") c.react(z1, other);
        };
        Step();
        EXPECT_EQ(TakeLines(), c.sameStep);
        Step();
        EXPECT_EQ(TakeLines(), c.nextStep);
    }
}

TEST_F(PhysicsTest, ChildCollidersOfABodyReachTheBodysObjectToo) {
    auto& player = Body("Player", {0, 0, 0}, 0.25f);
    auto& collector = Engine().CreateObject("Collector", &player.transform());
    // Three metres away, the collector reaches the sheep while the player's own 0.25 sphere does
    // not, so what Player hears can only come through the child.
    collector.transform().SetLocalPosition({3, 0, 0});
    collector.AddComponent<SphereCollider>().isTrigger = true;
    collector.AddComponent<Probe>(&journal);
    Zone("Sheep", {3, 0, 0});

    // A static hierarchy routes nothing upwards.
    auto& shelf = Engine().CreateObject("Shelf");
    // Shelf has a probe but no rigidbody. The missing Shelf line in the expected list is what
    // shows that nothing was passed up to it.
    shelf.AddComponent<Probe>(&journal);
    auto& slot = Engine().CreateObject("Slot", &shelf.transform());
    slot.transform().SetPosition({-3, 0, 0});
    auto& box = slot.AddComponent<BoxCollider>();
    box.isTrigger = true;
    slot.AddComponent<Probe>(&journal);
    Body("Item", {-3, 0, 0});

    Step();
    // Player hears of the sheep because the collector's collider belongs to its body, yet the
    // sheep is told of that contact only once, under the collider's own object.
    EXPECT_EQ(TakeLines(), (Strings{"Collector.Enter(Sheep)", "Player.Enter(Sheep)", "Sheep.Enter(Collector)",
                                    "Slot.Enter(Item)", "Item.Enter(Slot)"}));
}

// Writes each callback with the listener's own collider: "Player.Enter(Sheep@Collector)".
class OwnProbe : public Component, public TriggerListener {
public:
    explicit OwnProbe(physics_test::Journal* journal) : _journal(journal) {}
    void OnTriggerEnterWith(Collider& other, Collider& own) override { Note("Enter", other, own); }
    void OnTriggerStayWith(Collider& other, Collider& own) override { Note("Stay", other, own); }
    void OnTriggerExitWith(Collider& other, Collider& own) override { Note("Exit", other, own); }

private:
    void Note(const char* kind, Collider& other, Collider& own) {
        // Writes to the same journal as Probe, so lines of both listeners can be compared in the
        // order of the calls.
        _journal->lines.push_back(gameObject().name + "." + kind + "(" + other.gameObject().name + "@" +
                                  own.gameObject().name + ")");
    }
    // Borrowed, not owned: the journal has to outlive every probe that writes to it.
    physics_test::Journal* _journal;
};

TEST_F(PhysicsTest, AListenerOnABodyTellsItsBodyFromItsChildZone) {
    auto& player = Engine().CreateObject("Player");
    player.AddComponent<Rigidbody>().isKinematic = true;
    // Small enough to stay clear of the sheep at x = 3, so that contact belongs to the collector
    // alone.
    player.AddComponent<SphereCollider>().radius = 0.25f;
    player.AddComponent<OwnProbe>(&journal);
    auto& collector = Engine().CreateObject("Collector", &player.transform());
    collector.transform().SetLocalPosition({3, 0, 0});
    collector.AddComponent<SphereCollider>().isTrigger = true;
    Zone("Pad", {0, 0, 0});    // around the body
    Zone("Sheep", {3, 0, 0});  // around the harvesting zone only

    Step();
    // Player is called once for each contact, and only the own collider tells the two apart: its
    // body's sphere for Pad, the child's for Sheep.
    EXPECT_EQ(TakeLines(), (Strings{"Player.Enter(Pad@Player)", "Pad.Enter(Player)", "Player.Enter(Sheep@Collector)",
                                    "Sheep.Enter(Collector)"}));
    Step();
    EXPECT_EQ(TakeLines(), (Strings{"Player.Stay(Pad@Player)", "Pad.Stay(Player)", "Player.Stay(Sheep@Collector)",
                                    "Sheep.Stay(Collector)"}));
    // The child moves along with its parent, so this one move ends both contacts.
    player.transform().SetPosition({0, 0, 20});
    Step();
    EXPECT_EQ(TakeLines(), (Strings{"Player.Exit(Pad@Player)", "Pad.Exit(Player)", "Player.Exit(Sheep@Collector)",
                                    "Sheep.Exit(Collector)"}));
}

TEST_F(PhysicsTest, ASwitchedOffListenerStillHears) {
    auto& zone = Zone("Zone", {0, 0, 0});
    // Disabling the listener alone leaves the zone's collider and its contacts untouched, and the
    // callbacks still reach it.
    zone.GetComponent<Probe>()->SetEnabled(false);
    Body("Body", {0, 0, 0});
    Step();
    Step();
    EXPECT_EQ(TakeLines(), (Strings{"Zone.Enter(Body)", "Body.Enter(Zone)", "Zone.Stay(Body)", "Body.Stay(Zone)"}));
}

TEST_F(PhysicsTest, AFailingListenerIsLoggedAndTheOthersStillHear) {
    auto& zone = Zone("Zone", {0, 0, 0});
    // The line is in the journal before this hook throws, which is why the failing zone still
    // appears in the expected lines.
    zone.GetComponent<Probe>()->react = [](const std::string&, Collider&) { throw std::runtime_error("boom"); };
    Body("Body", {0, 0, 0});
    LogCapture log;
    Step();
    // The exception is caught for each callback and logged with the callback's and the object's
    // name, so Body still gets its turn.
    EXPECT_TRUE(log.Contains("Exception in OnTriggerEnter of Zone: boom"));
    EXPECT_EQ(TakeLines(), (Strings{"Zone.Enter(Body)", "Body.Enter(Zone)"}));
}

}  // namespace
