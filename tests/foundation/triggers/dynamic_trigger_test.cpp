/*
 * Tests a zone that tells listeners on other bodies when they enter, stay in and leave it. The
 * fixture builds a zone with two trigger boxes, and bodies whose Recorder writes each report into
 * a shared journal. Tests move bodies or switch the zone, step the physics, then empty the journal
 * with Take and compare it. A contact is reported once for each of the zone's own trigger
 * colliders, not just the one touched, so a body inside A alone still hears about B.
 */
#include "foundation/triggers/dynamic_trigger.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/physics/physics.h"

using namespace engine;

namespace {

using Strings = std::vector<std::string>;

// What listeners heard, as "Listener.Enter(A)", with the zone's colliders named by the fixture.
struct Journal {
    // Keyed by address, so a copied zone's colliders need labels of their own. Looking up an
    // unlabelled collider yields an empty name, as in "Player.Enter()".
    std::map<const Collider*, std::string> labels;
    Strings lines;
};

class Recorder : public DynamicTriggerListener {
public:
    explicit Recorder(Journal* journal) : _journal(journal) {}
    // Runs after a report is written down; for listeners that act on the zone.
    std::function<void(const std::string& kind)> react;

    void OnDynamicTriggerEnter(Collider& other) override { Note("Enter", other); }
    void OnDynamicTriggerStay(Collider& other) override { Note("Stay", other); }
    void OnDynamicTriggerExit(Collider& other) override { Note("Exit", other); }

private:
    // The line is written before react runs. If react switches the zone off, the exits this causes
    // land after the report that triggered them.
    void Note(const std::string& kind, Collider& other) {
        _journal->lines.push_back(gameObject().name + "." + kind + "(" + _journal->labels[&other] + ")");
        if (react) react(kind);
    }
    // Not owned: it points at the fixture's journal, which must outlive the recorder.
    Journal* _journal;
};

// How a zone is switched: its component, its object, or its component and then its object (on
// again in the opposite order, with a physics step between).
enum class Switch { Component, Object, ComponentThenObject };

const char* Name(Switch how) {
    switch (how) {
        case Switch::Component:
            return "component";
        case Switch::Object:
            return "object";
        case Switch::ComponentThenObject:
            return "component then object";
    }
    // Reached only for a value outside the enumerators; without it the function could end without
    // returning a string.
    return "";
}

class DynamicTriggerTest : public testing_support::EngineTest {
protected:
    Journal journal;
    // A body's sphere has radius 0.25 and A spans -1 to 1 on x, while B begins at 2, so only A is
    // touched.
    static constexpr Vector3 kInside{0, 0, 0};  // inside trigger A only
    static constexpr Vector3 kOutside{10, 0, 0};

    // A zone at the origin with the trigger boxes A (around the origin) and B (around x = 3),
    // and a solid box that is not one of its trigger colliders.
    DynamicTrigger& Zone(GameObject& go) {
        auto& a = go.AddComponent<BoxCollider>();
        a.size = {2, 2, 2};
        a.isTrigger = true;
        auto& b = go.AddComponent<BoxCollider>();
        b.center = {3, 0, 0};
        b.size = {2, 2, 2};
        b.isTrigger = true;
        // Left without a label: a report about this solid box would show up as an empty name and
        // fail the comparison.
        go.AddComponent<BoxCollider>().center = {0, -5, 0};
        journal.labels[&a] = "A";
        journal.labels[&b] = "B";
        // Added last, because the zone looks for its trigger colliders when it is added and warns
        // if there are none. A comes before B in the reports since it was added first.
        return go.AddComponent<DynamicTrigger>();
    }
    DynamicTrigger& Zone() { return Zone(Engine().CreateObject("Sheep")); }

    // A kinematic body with a small sphere and a listener.
    GameObject& Body(const std::string& name, Vector3 position) {
        auto& go = Engine().CreateObject(name);
        go.transform().SetPosition(position);
        // Kinematic, so gravity and collisions do not move the body and it stays where a test puts
        // it.
        go.AddComponent<Rigidbody>().isKinematic = true;
        go.AddComponent<SphereCollider>().radius = 0.25f;
        go.AddComponent<Recorder>(&journal);
        return go;
    }
    // One frame exactly as long as a fixed step, so that a call stands for one physics step and
    // one round of stays.
    void Step() { Engine().Step(Engine().time().fixedDeltaTime); }
    void SetZone(DynamicTrigger& zone, Switch how, bool on) {
        GameObject& go = zone.gameObject();
        if (how == Switch::Component) return zone.SetEnabled(on);
        if (how == Switch::Object) return go.SetActive(on);
        if (!on) {
            zone.SetEnabled(false);
            go.SetActive(false);
        } else {
            go.SetActive(true);
            // Lets physics meet the active object while the zone component is still disabled, the
            // order in which a listener could most easily be missed or listed twice.
            Step();
            zone.SetEnabled(true);
        }
    }
    // Hands over the lines and empties the journal, so a comparison covers only what was reported
    // since the previous Take.
    Strings Take() { return std::exchange(journal.lines, {}); }
    // The lines of one listener only.
    Strings TakeOf(const std::string& name) {
        Strings out;
        // Take empties the whole journal, so the other listeners' lines are discarded here as
        // well.
        for (const std::string& line : Take())
            if (line.starts_with(name + ".")) out.push_back(line);
        return out;
    }
};

TEST_F(DynamicTriggerTest, AListenerHearsEnterStayAndExitOncePerOwnTriggerCollider) {
    DynamicTrigger& zone = Zone();
    GameObject& player = Body("Player", kOutside);
    auto& stranger = Engine().CreateObject("Stranger");  // a body without a listener is ignored
    stranger.AddComponent<Rigidbody>().isKinematic = true;
    stranger.AddComponent<SphereCollider>().radius = 0.25f;
    Step();
    // The stranger sits at the origin, inside A, and still does not count, because only bodies
    // with a listener are listed.
    EXPECT_EQ(zone.ListenerCount(), 0);
    // Moved clear of the zone, and 5 above the player's waiting place so the two do not overlap.
    stranger.transform().SetPosition(kOutside + Vector3{0, 5, 0});
    Step();

    player.transform().SetPosition(kInside);
    Step();
    // The player touches A alone but gets a report for B too.
    EXPECT_EQ(Take(), (Strings{"Player.Enter(A)", "Player.Enter(B)"}));
    Step();
    EXPECT_EQ(Take(), (Strings{"Player.Stay(A)", "Player.Stay(B)"}));
    EXPECT_EQ(zone.ListenerCount(), 1);

    player.transform().SetPosition(kOutside);
    Step();
    EXPECT_EQ(Take(), (Strings{"Player.Exit(A)", "Player.Exit(B)"}));
    // One more step shows that the exit was final: no stays and no second exit.
    Step();
    EXPECT_EQ(Take(), Strings{});
    EXPECT_EQ(zone.ListenerCount(), 0);
}

TEST_F(DynamicTriggerTest, ABodyTouchingTwoOfTheZonesCollidersIsListedOncePerContact) {
    DynamicTrigger& zone = Zone();
    GameObject& player = Body("Player", {1.5f, 0, 0});  // between A (up to x = 1) and B (from x = 2)
    // The sphere now reaches from 0.75 to 2.25 on x, overlapping A up to 1 and B from 2. Two
    // contacts times two trigger colliders give four reports.
    player.GetComponent<SphereCollider>()->radius = 0.75f;
    Step();
    EXPECT_EQ(Take(), (Strings{"Player.Enter(A)", "Player.Enter(B)", "Player.Enter(A)", "Player.Enter(B)"}));
    // The count is of contacts, not of different listeners: the player alone makes 2.
    EXPECT_EQ(zone.ListenerCount(), 2);

    player.transform().SetPosition(kOutside);
    Step();
    EXPECT_EQ(Take(), (Strings{"Player.Exit(A)", "Player.Exit(B)", "Player.Exit(A)", "Player.Exit(B)"}));
    EXPECT_EQ(zone.ListenerCount(), 0);
}

TEST_F(DynamicTriggerTest, SwitchingTheZoneOffAndOnTellsAListenerInsideOncePerOwnCollider) {
    for (Switch how : {Switch::Component, Switch::Object, Switch::ComponentThenObject}) {
        SCOPED_TRACE(Name(how));
        RestartEngine();
        DynamicTrigger& zone = Zone();
        Body("Player", kInside);
        Step();
        // Drops the enter reports from the setup so that the next comparison holds only the exits.
        Take();

        SetZone(zone, how, false);
        // Exits come from the switching itself, before any physics step.
        EXPECT_EQ(Take(), (Strings{"Player.Exit(A)", "Player.Exit(B)"}));
        EXPECT_FALSE(zone.IsTracking());
        Step();
        EXPECT_EQ(Take(), Strings{}) << "no stays while off";

        SetZone(zone, how, true);
        Step();  // a switched-on object is back in the physics world from the next step
        ASSERT_TRUE(zone.IsTracking());
        Strings enters;
        // Stays are filtered out because their timing differs: a switched component reports its
        // enters at once and may add stays in the following step, while a switched object needs
        // the step for the enters themselves.
        for (const std::string& line : Take())
            if (line.find("Stay") == std::string::npos) enters.push_back(line);
        EXPECT_EQ(enters, (Strings{"Player.Enter(A)", "Player.Enter(B)"}));
        Step();
        // A listener listed twice would hear A and B twice over, as a body with two contacts does.
        EXPECT_EQ(Take(), (Strings{"Player.Stay(A)", "Player.Stay(B)"})) << "listed once, heard once";
        EXPECT_EQ(zone.ListenerCount(), 1);
    }
}

TEST_F(DynamicTriggerTest, WhileTheZoneIsOffComingAndGoingIsFollowedSilently) {
    struct Case {
        Switch how;
        Vector3 before, whileOff;
        bool insideAfter;
    };
    const Case cases[] = {
        {Switch::Component, kOutside, kInside, true},
        {Switch::Component, kInside, kOutside, false},
        {Switch::Object, kOutside, kInside, true},
        {Switch::Object, kInside, kOutside, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Name(c.how) << (c.insideAfter ? ", entering" : ", leaving") << " while off");
        RestartEngine();
        DynamicTrigger& zone = Zone();
        GameObject& player = Body("Player", c.before);
        Body("Worker", kInside);  // stays inside throughout, so that the zone reports stays
        Step();
        Step();
        SetZone(zone, c.how, false);
        // Throws away the exits caused by switching off, which would otherwise look like reports
        // made while off.
        Take();

        player.transform().SetPosition(c.whileOff);
        Step();
        Step();
        // Covers the worker as well, who is inside all the time.
        EXPECT_EQ(Take(), Strings{}) << "nothing is reported while off";

        SetZone(zone, c.how, true);
        Step();
        Strings heard;
        // Only enters and exits matter here. A player that came in while the zone was off must
        // hear its enter now; one that left already had its exit when the zone was switched off.
        for (const std::string& line : TakeOf("Player"))
            if (line.find("Stay") == std::string::npos) heard.push_back(line);
        Step();
        // Taken from a step of its own, so that these are the stays of one full round.
        const Strings stays = TakeOf("Player");
        if (c.insideAfter) {
            EXPECT_EQ(heard, (Strings{"Player.Enter(A)", "Player.Enter(B)"}));
            EXPECT_EQ(stays, (Strings{"Player.Stay(A)", "Player.Stay(B)", "Player.Stay(A)", "Player.Stay(B)"}))
                << "two bodies inside: every listener hears each body's stay";
        } else {
            EXPECT_EQ(heard, Strings{});
            EXPECT_EQ(stays, Strings{}) << "a listener that left hears nothing of the others' stays";
        }
        // The worker always accounts for one; the player adds a second only if it ended up inside.
        EXPECT_EQ(zone.ListenerCount(), c.insideAfter ? 2 : 1);
    }
}

TEST_F(DynamicTriggerTest, AListenerThatGoesAwayWithoutAnExitIsNoLongerTold) {
    const std::vector<std::pair<const char*, std::function<void(GameObject&)>>> ways = {
        {"switched off", [](GameObject& go) { go.SetActive(false); }},
        {"destroyed", [this](GameObject& go) { Engine().Destroy(go); }},
    };
    for (const auto& [name, goAway] : ways) {
        SCOPED_TRACE(name);
        RestartEngine();
        DynamicTrigger& zone = Zone();
        GameObject& player = Body("Player", kInside);
        Body("Worker", kInside);
        Step();
        Take();

        // The player reference is not used after this, since one of the ways destroys the object.
        goAway(player);
        Step();  // a destroyed object goes at the end of this frame
        // Clears what was reported during the step in which the player went; the next step has to
        // be silent for it.
        Take();
        Step();
        EXPECT_EQ(TakeOf("Player"), Strings{});
        // Stopping and resuming tells whoever is still listed, at once and without a physics step.
        // Only the worker appears, which shows that the player's entry is really gone.
        zone.StopTracking();
        zone.ResumeTracking();
        EXPECT_EQ(Take(), (Strings{"Worker.Exit(A)", "Worker.Exit(B)", "Worker.Enter(A)", "Worker.Enter(B)"}));
        EXPECT_EQ(zone.ListenerCount(), 1);
    }
}

TEST_F(DynamicTriggerTest, AReportThatSwitchesTheZoneOffEndsTheRoundOfReports) {
    DynamicTrigger& zone = Zone();
    GameObject& player = Body("Player", kInside);
    // A step before the worker arrives puts the player first in the list, which fixes the order
    // expected below.
    Step();
    Body("Worker", kInside);
    Step();
    Take();
    player.GetComponent<Recorder>()->react = [&](const std::string& kind) {
        // The exits caused by this call come back through the same react, and the check on the
        // kind ignores them.
        if (kind == "Stay") zone.SetEnabled(false);  // the last tuft is cut
    };
    Step();
    // The exits are reported from inside the player's first stay. After them the interrupted round
    // must not go on: no stay for B and none for the worker.
    EXPECT_EQ(Take(),
              (Strings{"Player.Stay(A)", "Player.Exit(A)", "Player.Exit(B)", "Worker.Exit(A)", "Worker.Exit(B)"}));
}

TEST_F(DynamicTriggerTest, AZoneWithoutTriggerCollidersWarnsAndReportsNothing) {
    LogCapture log;
    auto& go = Engine().CreateObject("Mine");
    go.AddComponent<BoxCollider>();
    DynamicTrigger& zone = go.AddComponent<DynamicTrigger>();
    // Must stop the test on failure, because the next lines read the last log entry, which need
    // not exist otherwise.
    ASSERT_EQ(log.Count("DynamicTrigger: Missing trigger collider!"), 1);
    EXPECT_EQ(log.Lines().back().level, LogLevel::Warning);
    EXPECT_EQ(log.Lines().back().context, "Mine");

    // A listener whose own collider is a trigger meets the solid zone.
    GameObject& player = Body("Player", kInside);
    // A contact needs a trigger on one side, and here the player provides it. The zone lists the
    // listener but has no trigger collider of its own to report, so even switching it off and on
    // stays silent.
    player.GetComponent<SphereCollider>()->isTrigger = true;
    Step();
    Step();
    zone.SetEnabled(false);
    zone.SetEnabled(true);
    EXPECT_EQ(Take(), Strings{});
    EXPECT_EQ(zone.ListenerCount(), 1);
}

TEST_F(DynamicTriggerTest, DestroySelfAndColliderTellsTheListenersInsideThenRemovesTheZone) {
    DynamicTrigger& zone = Zone();
    GameObject& sheep = zone.gameObject();
    Body("Player", kInside);
    Step();
    Take();

    zone.DestroySelfAndCollider();
    // The listener is told at once, while the component itself is still there until the end of the
    // next frame.
    EXPECT_EQ(Take(), (Strings{"Player.Exit(A)", "Player.Exit(B)"}));
    Step();
    EXPECT_EQ(sheep.GetComponent<DynamicTrigger>(), nullptr);
    // Of the three boxes the two triggers are gone. Removing them must not cause a second round of
    // exits, which the last step checks.
    EXPECT_EQ(sheep.GetComponents<Collider>().size(), 1u) << "only the solid collider is left";
    Step();
    EXPECT_EQ(Take(), Strings{});
}

TEST_F(DynamicTriggerTest, AZoneMadeSwitchedOffIsSilentUntilSwitchedOn) {
    GameObject& tmpl = Engine().CreateTemplate("CottonPlant");
    // Disabled on the template, so the instance starts out disabled too.
    Zone(tmpl).SetEnabled(false);
    Body("Player", kInside);
    DynamicTrigger& zone = *Engine().Instantiate(tmpl).GetComponent<DynamicTrigger>();
    // The fixture labelled the template's colliders; the instance has its own, in the same order.
    journal.labels[zone.Colliders()[0].get()] = "A";
    journal.labels[zone.Colliders()[1].get()] = "B";
    Step();
    Step();
    EXPECT_EQ(Take(), Strings{});
    zone.SetEnabled(true);
    // No step is needed: contacts were followed while the zone was off, so enabling it reports the
    // player already inside.
    EXPECT_EQ(Take(), (Strings{"Player.Enter(A)", "Player.Enter(B)"}));
}

TEST_F(DynamicTriggerTest, CopiesOfAZoneHearOnlyTheirOwnContacts) {
    GameObject& tmpl = Engine().CreateTemplate("Sheep");
    Zone(tmpl);
    GameObject& near = Engine().Instantiate(tmpl, Vector3{0, 0, 0}, Quaternion::identity());
    // Fifty units away along z, out of reach of a body at the origin.
    GameObject& far = Engine().Instantiate(tmpl, Vector3{0, 0, 50}, Quaternion::identity());
    auto* nearZone = near.GetComponent<DynamicTrigger>();
    auto* farZone = far.GetComponent<DynamicTrigger>();
    ASSERT_NE(nearZone, nullptr);
    // Each copy must hold its own two triggers, without the solid box; the indexing below relies
    // on this size.
    ASSERT_EQ(nearZone->Colliders().size(), 2u);
    journal.labels[nearZone->Colliders()[0].get()] = "NearA";
    journal.labels[nearZone->Colliders()[1].get()] = "NearB";

    Body("Player", kInside);
    Step();
    // The labels belong to the near copy's colliders, so reports naming the template's boxes would
    // read "A" and "B" and fail.
    EXPECT_EQ(Take(), (Strings{"Player.Enter(NearA)", "Player.Enter(NearB)"}));
    EXPECT_EQ(farZone->ListenerCount(), 0);

    // A copy of a live zone starts without the original's listeners.
    GameObject& copy = Engine().Instantiate(near, Vector3{0, 0, 100}, Quaternion::identity());
    // The near zone has the player listed at this moment, and the copy must not inherit that
    // entry, since nothing is inside it at z = 100.
    EXPECT_EQ(copy.GetComponent<DynamicTrigger>()->ListenerCount(), 0);
}

}  // namespace
