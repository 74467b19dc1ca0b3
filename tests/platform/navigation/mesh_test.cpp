// The navigation mesh: what it is built from, when it is built and dropped, and what goes wrong.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "nav_test_support.h"

using namespace engine;
using namespace nav_test;

namespace {

// Checks how the navigation mesh follows the level: which ground obstacles cut away, when the mesh
// is built, rebuilt or dropped, and how failures show in the log and in the agents. Tests lay out
// ground, boxes and agents with the helpers, then run frames, since a frame with an agent that has
// a destination starts the first build; some call Build or Rebuild directly. Results are read by
// sampling points of the mesh or from an agent's remaining distance, where a detour and a straight
// way differ clearly in length. Tests that lay out a level per case restart the engine first.
class MeshTest : public NavigationTest {};

TEST_F(MeshTest, ObstaclesCutTheGroundWhereTheyBlockAnAgent) {
    struct Case {
        const char* what;
        Vector3 boxCenter, boxSize;
        float yaw;
        Vector3 probe;
        bool walkable;
    };
    const Case cases[] = {
        {"inside a box on the ground", {0, 0.5f, 0}, {2, 1, 2}, 0, {0, 0, 0}, false},
        {"within the agent radius of its side", {0, 0.5f, 0}, {2, 1, 2}, 0, {1.3f, 0, 0}, false},
        {"clear of the radius", {0, 0.5f, 0}, {2, 1, 2}, 0, {1.8f, 0, 0}, true},
        {"the corner a square box turned 45 degrees no longer covers",
         {0, 0.5f, 0},
         {2, 1, 2},
         45,
         {1.2f, 0, 1.2f},
         true},
        {"the tip a turned box reaches", {0, 0.5f, 0}, {2, 1, 2}, 45, {1.2f, 0, 0}, false},
        {"under a box hovering below head height", {0, 1.5f, 0}, {2, 1, 2}, 0, {0, 0, 0}, false},
        {"under a box higher than an agent", {0, 3.0f, 0}, {2, 1, 2}, 0, {0, 0, 0}, true},
        {"a disabled box", {0, 0.5f, 0}, {0, 0, 0}, 0, {0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        RestartEngine();
        AddGround(Engine(), {0, 0, 0}, 10, 10);
        // A zero size marks the disabled case. The box still gets a real size that would block the
        // probe, so the point is walkable there because the component is switched off before the
        // build.
        NavMeshObstacle& box = AddBox(Engine(), c.boxCenter, c.boxSize.magnitude() > 0 ? c.boxSize : Vector3{2, 1, 2});
        box.transform().SetEulerAngles({0, c.yaw, 0});
        if (c.boxSize.magnitude() == 0) box.SetEnabled(false);
        ASSERT_TRUE(Nav().Build()) << c.what;
        // The reach of 0.05 keeps the search at the probe; a wide one could find mesh beyond the
        // edge of the cut and call a blocked point walkable.
        EXPECT_EQ(Nav().SamplePosition(c.probe, 0.05f).has_value(), c.walkable) << c.what;
    }
}

// The straight way from x -6 to 6 is 12 long. Round an end of the wall, at z 4, it is at least 2 *
// sqrt(5.5^2 + 4^2) + 1 = 14.6, even without the agent radius. The bounds 14 and 12.5 tell the two
// apart.
TEST_F(MeshTest, TheMeshIsBuiltPerSceneOnFirstUseAndDroppedOnUnload) {
    Engine().RegisterScene("Walled", [](engine::Engine& e, Scene&) {
        AddGround(e, {0, 0, 0}, 20, 20);
        AddBox(e, {0, 0.5f, 0}, {1, 1, 8}, "Wall");
    });
    Engine().RegisterScene("Open", [](engine::Engine& e, Scene&) { AddGround(e, {0, 0, 0}, 20, 20); });
    NavMeshAgent& agent = AddAgent(Engine(), {-6, 0, 0}, "Kept");
    // The same agent has to live through both loads, as the test compares its path in one scene
    // with its path in the next.
    Engine().DontDestroyOnLoad(agent.gameObject());

    ASSERT_TRUE(Engine().LoadScene("Walled"));
    EXPECT_FALSE(Nav().isBuilt()) << "nothing is built until an agent needs it";
    agent.SetDestination({6, 0, 0});
    Frames(1);
    EXPECT_TRUE(Nav().isBuilt());
    EXPECT_GT(agent.remainingDistance(), 14.0f);

    ASSERT_TRUE(Engine().LoadScene("Open"));
    EXPECT_FALSE(Nav().isBuilt());
    // No destination is set after this load, so the shorter distance has to come from a new mesh
    // and a path searched on it within this frame.
    Frames(1);
    EXPECT_TRUE(agent.hasDestination()) << "a kept agent keeps its destination across the load";
    EXPECT_LT(agent.remainingDistance(), 12.5f) << "the old wall is gone with its scene";
}

// Each row gives the obstacle's state at the first build, one switch, and whether it blocks
// afterwards. The agent walks the same 12 units as in the scene test, so the same two bounds
// separate the detour from the straight way.
TEST_F(MeshTest, ObstaclesSwitchedAfterTheBuildReshapeThePathsAtTheNextStep) {
    const Vector3 wall{1, 1, 8};  // x -0.5..0.5, z -4..4, across the agent's way
    struct Case {
        const char* what;
        Vector3 size;
        void (*before)(NavMeshObstacle&);  // the state at the build; null: switched on
        // Takes the engine too, because destroying an object goes through it.
        void (*flip)(engine::Engine&, NavMeshObstacle&);
        bool blocksAfter;
    };
    const Case cases[] = {
        {"a machine unlocked", wall, [](NavMeshObstacle& o) { o.gameObject().SetActive(false); },
         [](engine::Engine&, NavMeshObstacle& o) { o.gameObject().SetActive(true); }, true},
        {"an obstacle component enabled", wall, [](NavMeshObstacle& o) { o.SetEnabled(false); },
         [](engine::Engine&, NavMeshObstacle& o) { o.SetEnabled(true); }, true},
        {"a cover removed", wall, nullptr, [](engine::Engine&, NavMeshObstacle& o) { o.gameObject().SetActive(false); },
         false},
        {"an obstacle component disabled", wall, nullptr,
         [](engine::Engine&, NavMeshObstacle& o) { o.SetEnabled(false); }, false},
        {"a cover destroyed", wall, nullptr, [](engine::Engine& e, NavMeshObstacle& o) { e.Destroy(o.gameObject()); },
         false},
        // The first build finds nothing walkable; the removal lets the next one succeed.
        {"a cover over all the ground removed",
         {30, 1, 30},
         nullptr,
         [](engine::Engine&, NavMeshObstacle& o) { o.gameObject().SetActive(false); },
         false},
    };
    for (const Case& c : cases) {
        RestartEngine();
        AddGround(Engine(), {0, 0, 0}, 20, 20);
        NavMeshObstacle& box = AddBox(Engine(), {0, 0.5f, 0}, c.size, "Cover");
        // Has to run before the first frame, so that the first build already sees the obstacle
        // switched off.
        if (c.before) c.before(box);
        NavMeshAgent& agent = AddAgent(Engine(), {-6, 0, 0});
        agent.SetDestination({6, 0, 0});
        Frames(1);
        // The way must start out as the opposite of what the switch leads to, or the later checks
        // would prove nothing. With all the ground covered there is no path at all, and the
        // distance must still read above 14.
        ASSERT_EQ(agent.remainingDistance() > 14.0f, !c.blocksAfter) << c.what << ": the way before the switch";

        c.flip(Engine(), box);
        Frames(2);  // a destroyed object goes at the end of the first frame
        if (c.blocksAfter) {
            EXPECT_GT(agent.remainingDistance(), 14.0f) << c.what << ": the path goes round it";
        } else {
            EXPECT_LT(agent.remainingDistance(), 12.5f) << c.what << ": the path goes straight";
        }
        bool entered = false;  // the wall's footprint widened by the agent radius
        // The second callback runs after every frame and before the arrival check, so the last
        // position is sampled as well.
        EXPECT_TRUE(RunUntil([&] { return agent.reachedDestination(); }, 12,
                             [&] {
                                 const Vector3 p = agent.transform().position();
                                 if (std::fabs(p.x) < 0.8f && std::fabs(p.z) < 4.3f) entered = true;
                             }))
            << c.what;
        // Arrival alone does not show the route. A straight walk passes near the origin and sets
        // the flag; a walk round the wall has to leave it unset for the whole way.
        EXPECT_EQ(entered, !c.blocksAfter) << c.what << ": round the new obstacle, across the freed ground";
    }
}

// Both covers stand 5 or more to the side of the agent's line, so switching them does not change
// its path. The rebuild therefore shows in the count of path searches, not in the distance.
TEST_F(MeshTest, SwitchesWithinAFrameMakeOneRebuildAndNoChangeMakesNone) {
    AddGround(Engine(), {0, 0, 0}, 20, 20);
    NavMeshObstacle& a = AddBox(Engine(), {0, 0.5f, -6}, {2, 1, 2}, "Cover A");
    NavMeshObstacle& b = AddBox(Engine(), {0, 0.5f, 6}, {2, 1, 2}, "Cover B");
    NavMeshAgent& agent = AddAgent(Engine(), {-6, 0, 0});
    // Every rebuild makes the agents search their paths again.
    int searches = 0;
    const Subscription searching = agent.AddBeforePathSearch([&] { ++searches; });
    agent.SetDestination({6, 0, 0});
    Frames(1);
    ASSERT_EQ(searches, 1);
    Frames(10);
    EXPECT_EQ(searches, 1) << "nothing changed, nothing rebuilt";

    const float pace = agent.velocity().magnitude();
    // Cover A ends as it began and only cover B differs. The switches must be gathered until the
    // next step: a rebuild per switch would bring the count to 4 instead of 2.
    a.gameObject().SetActive(false);
    b.SetEnabled(false);
    a.gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(searches, 2) << "three switches, one rebuild";
    EXPECT_GE(agent.velocity().magnitude(), pace) << "a walker does not stop for a rebuild";
    Frames(10);
    EXPECT_EQ(searches, 2);
    EXPECT_TRUE(Nav().SamplePosition({0, 0, 6}, 0.05f).has_value()) << "cover B is gone";
    EXPECT_FALSE(Nav().SamplePosition({0, 0, -6}, 0.05f).has_value()) << "cover A is back";
}

TEST_F(MeshTest, RebuildTakesInAnObstacleMovedSinceTheBuild) {
    AddGround(Engine(), {0, 0, 0}, 20, 20);
    NavMeshObstacle& wall = AddBox(Engine(), {8.5f, 0.5f, 0}, {1, 1, 8}, "Wall");  // beside the way
    NavMeshAgent& agent = AddAgent(Engine(), {-6, 0, 0});
    agent.SetDestination({6, 0, 0});
    Frames(1);
    ASSERT_LT(agent.remainingDistance(), 12.5f);

    // A move is not noticed the way a switch is, so the mesh stays as it was until Rebuild is
    // called.
    wall.transform().SetPosition({0, 0.5f, 0});
    Frames(1);
    EXPECT_TRUE(Nav().SamplePosition({0, 0, 0}, 0.05f).has_value()) << "a move alone does not rebuild";
    // The mesh is new as soon as this returns, which the sample below relies on. The agent needs
    // one more frame before its distance follows.
    ASSERT_TRUE(Nav().Rebuild());
    EXPECT_FALSE(Nav().SamplePosition({0, 0, 0}, 0.05f).has_value());
    Frames(1);
    EXPECT_GT(agent.remainingDistance(), 14.0f) << "the agent searched its path again";
    EXPECT_TRUE(RunUntil([&] { return agent.reachedDestination(); }, 12));
}

// The islands lie 2 apart, so the destination at x 4 is on the mesh but cannot be reached from
// island A. The path ends at A's edge, and reaching that end counts as arriving.
TEST_F(MeshTest, AnUnreachableDestinationGivesAPartialPathToTheNearestPoint) {
    AddGround(Engine(), {-5, 0, 0}, 10, 6, "Island A");   // x -10..0
    AddGround(Engine(), {5.5f, 0, 0}, 7, 6, "Island B");  // x 2..9
    NavMeshAgent& agent = AddAgent(Engine(), {-7, 0, 0});
    agent.SetDestination({4, 0, 0});
    Frames(1);
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathPartial);
    ASSERT_TRUE(RunUntil([&] { return agent.reachedDestination(); }, 8)) << "the end of a partial path counts";
    // At island A's edge (x 0), an agent radius in, rounded out to whole voxels.
    EXPECT_NEAR(agent.transform().position().x, -0.7f, 0.3f);
}

TEST_F(MeshTest, ADestinationFarFromTheMeshIsRefusedWithAWarning) {
    AddGround(Engine(), {0, 0, 0}, 10, 10);
    NavMeshAgent& agent = AddAgent(Engine(), {0, 0, 0}, "Worker");
    LogCapture log;
    agent.SetDestination({50, 0, 50});
    Frames(10);
    // The count is taken after ten frames, so it also shows that the warning is not repeated while
    // the refused destination stands.
    EXPECT_EQ(log.Count("NavMeshAgent: destination (50"), 1);
    EXPECT_TRUE(log.Contains("of Worker is not near the navigation mesh"));
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(agent.pathPending());
    EXPECT_FALSE(agent.reachedDestination()) << "never a false arrival";
    // Infinity keeps code that compares the distance with a threshold from taking a refused
    // destination for an arrival; 0 would pass such a test.
    EXPECT_EQ(agent.remainingDistance(), std::numeric_limits<float>::infinity());
    EXPECT_LT(Ground(agent.transform().position(), {0, 0, 0}), 1e-3f);
}

// Unlike a destination that is too far away, a missing mesh leaves the path pending: the agent
// stands still and keeps waiting.
TEST_F(MeshTest, ALevelWithoutWalkableGroundIsReportedOnceAndAgentsWait) {
    struct Case {
        const char* what;
        bool ground;
        Vector3 boxSize;
        const char* message;
    };
    const Case cases[] = {
        {"no surface", false, {}, "no enabled NavMeshSurface in the loaded scenes"},
        {"covered by a box", true, {12, 1, 12}, "no walkable area is left"},
    };
    for (const Case& c : cases) {
        RestartEngine();
        if (c.ground) AddGround(Engine(), {0, 0, 0}, 10, 10);
        // The box overhangs the 10 x 10 ground by 1 on each side, so no rim is left to walk on.
        // The zero size in the first row means no box.
        if (c.boxSize.magnitude() > 0) AddBox(Engine(), {0, 0.5f, 0}, c.boxSize);
        NavMeshAgent& agent = AddAgent(Engine(), {0, 0, 0});
        LogCapture log;
        agent.SetDestination({3, 0, 0});
        Frames(30);
        EXPECT_EQ(log.Count(c.message), 1) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.what;
        EXPECT_TRUE(agent.pathPending()) << c.what;
        EXPECT_FALSE(agent.reachedDestination()) << c.what;
        EXPECT_EQ(agent.velocity(), Vector3::zero()) << c.what;
        // Called after the log has been counted, so whatever this build reports does not upset the
        // counts above.
        EXPECT_FALSE(Nav().Build()) << c.what;
    }
}

TEST_F(MeshTest, BadSettingsAreNamedAndNothingIsBuilt) {
    struct Case {
        void (*spoil)(NavigationSettings&);
        const char* field;
    };
    const Case cases[] = {
        {[](NavigationSettings& s) { s.cellSize = 0; }, "NavigationSettings.cellSize"},
        {[](NavigationSettings& s) { s.agentHeight = -1; }, "NavigationSettings.agentHeight"},
        {[](NavigationSettings& s) { s.agentMaxSlope = 120; }, "NavigationSettings.agentMaxSlope"},
        {[](NavigationSettings& s) { s.maxAgents = 0; }, "NavigationSettings.maxAgents"},
        {[](NavigationSettings& s) {
             // One flat axis is enough for the extents to be refused.
             s.searchExtents = {4, 0, 4};
         },
         "NavigationSettings.searchExtents"},
    };
    for (const Case& c : cases) {
        RestartEngine();
        AddGround(Engine(), {0, 0, 0}, 10, 10);
        // Changes the live settings in place, after the restart and before the build that has to
        // reject them.
        c.spoil(Nav().settings());
        LogCapture log;
        EXPECT_FALSE(Nav().Build()) << c.field;
        EXPECT_TRUE(log.Contains(c.field)) << c.field;
        EXPECT_FALSE(Nav().isBuilt()) << c.field;
    }
}

// Places go in order: A and B fill the crowd of two and Extra is left over. It must not move at
// all, hence the exact comparison of its x.
TEST_F(MeshTest, AFullCrowdTurnsAwayTheExtraAgentWithOneError) {
    AddGround(Engine(), {0, 0, 0}, 20, 20);
    Nav().settings().maxAgents = 2;
    NavMeshAgent& a = AddAgent(Engine(), {-5, 0, -3}, "A");
    NavMeshAgent& b = AddAgent(Engine(), {-5, 0, 3}, "B");
    NavMeshAgent& extra = AddAgent(Engine(), {-5, 0, 0}, "Extra");
    LogCapture log;
    for (NavMeshAgent* agent : {&a, &b, &extra})
        agent->SetDestination(agent->transform().position() + Vector3{8, 0, 0});
    Frames(30);
    EXPECT_EQ(log.Count("the crowd is full (2 agents); Extra waits outside it"), 1);
    EXPECT_GT(a.transform().position().x, -4.0f);
    EXPECT_GT(b.transform().position().x, -4.0f);
    EXPECT_FALSE(extra.isOnNavMesh());
    EXPECT_EQ(extra.transform().position().x, -5.0f);

    // Deactivating B gives its place back, and the waiting agent joins without being given its
    // destination again.
    b.gameObject().SetActive(false);
    Frames(1);
    EXPECT_TRUE(extra.isOnNavMesh()) << "a freed place is taken";
}

// Negative and NaN values end at 0, but the radius stops at 0.01, above zero. All rows work on one
// agent, so the frames at the end run with the four clamped values together.
TEST_F(MeshTest, OutOfRangeTuningIsClampedWithAWarning) {
    AddGround(Engine(), {0, 0, 0}, 10, 10);
    NavMeshAgent& agent = AddAgent(Engine(), {0, 0, 0}, "Sheep");
    struct Case {
        void (*set)(NavMeshAgent&);
        float (*get)(const NavMeshAgent&);
        float expected;
        const char* field;
    };
    const Case cases[] = {
        {[](NavMeshAgent& a) { a.SetSpeed(-1); }, [](const NavMeshAgent& a) { return a.speed(); }, 0, "speed"},
        {[](NavMeshAgent& a) { a.SetAcceleration(std::nanf("")); },
         [](const NavMeshAgent& a) { return a.acceleration(); }, 0, "acceleration"},
        {[](NavMeshAgent& a) { a.SetStoppingDistance(-2); }, [](const NavMeshAgent& a) { return a.stoppingDistance(); },
         0, "stoppingDistance"},
        {[](NavMeshAgent& a) { a.SetRadius(0); }, [](const NavMeshAgent& a) { return a.radius(); }, 0.01f, "radius"},
    };
    for (const Case& c : cases) {
        // A fresh capture per row ties each warning to the setter just called.
        LogCapture log;
        c.set(agent);
        EXPECT_FLOAT_EQ(c.get(agent), c.expected) << c.field;
        EXPECT_TRUE(log.Contains(std::string("NavMeshAgent: Sheep ") + c.field)) << c.field;
    }
    Frames(5);  // the clamped values are usable by the crowd
    EXPECT_TRUE(agent.isOnNavMesh());
}

}  // namespace
