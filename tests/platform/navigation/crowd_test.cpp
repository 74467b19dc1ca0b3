// Agents among others: avoidance of the player's body, leaving and rejoining the crowd, moves
// from outside, and the same run twice.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "nav_test_support.h"

using namespace engine;
using namespace nav_test;

namespace {

// Measures how agents affect each other, mostly by the smallest distance between a walker's centre
// and something standing on its way. Two bodies of half a metre radius keep their centres about 1
// m apart when one avoids the other, while a walker that ignores an obstacle passes within
// centimetres; the thresholds lie between these. Other tests switch agents off, move them from
// outside or warp them, and then check that they take part from their new position. A last pair of
// tests sends whole groups, to see that all arrive and that a run can be repeated exactly.
class CrowdTest : public NavigationTest {
protected:
    // Walks an agent from (-6, 0, z) to (6, 0, z) and returns how close it came to `point`.
    float ClosestPass(NavMeshAgent& walker, Vector3 point, float z = 0.05f) {
        walker.SetDestination({6, 0, z});
        // A start value larger than any distance here, replaced by the first frame's sample.
        float closest = 1e9f;
        const bool arrived =
            RunUntil([&] { return walker.reachedDestination(); }, 12,
                     [&] { closest = std::min(closest, Ground(walker.transform().position(), point)); });
        // A non-fatal check, since fatal ones cannot be used in a function that returns a value.
        // If the walker never arrives, the closest distance so far is still returned.
        EXPECT_TRUE(arrived) << "the walker must still get through";
        return closest;
    }
};

TEST_F(CrowdTest, AgentsSteerAroundAnEnabledAvoidanceBodyOnly) {
    for (bool bodyEnabled : {true, false}) {
        RestartEngine();
        AddGround(Engine(), {0, 0, 0}, 20, 10);
        GameObject& player = Engine().CreateObject("Player");
        player.AddComponent<NavMeshAvoidance>().SetEnabled(bodyEnabled);
        NavMeshAgent& walker = AddAgent(Engine(), {-6, 0, 0.05f}, "Walker");
        const float closest = ClosestPass(walker, player.transform().position());
        if (bodyEnabled) {
            // The centres should stay about 1 m apart; 0.8 leaves some slack for the bodies
            // brushing past each other.
            EXPECT_GT(closest, 0.8f) << "two half-metre radii";
        } else {
            // The walker's line lies 0.05 m off the player, so going straight on stays well below
            // 0.2.
            EXPECT_LT(closest, 0.2f) << "a disabled body is not in the crowd";
        }
    }
}

TEST_F(CrowdTest, AgentsAvoidABodyThatIsMovedEachFrame) {
    AddGround(Engine(), {0, 0, 0}, 20, 10);
    GameObject& player = Engine().CreateObject("Player");
    auto& body = player.AddComponent<NavMeshAvoidance>();
    player.transform().SetPosition({5, 0, 0});
    NavMeshAgent& walker = AddAgent(Engine(), {-6, 0, 0}, "Walker");
    walker.SetDestination({6, 0, 0});
    float closest = 1e9f;
    // The player walks head-on into the agent at two metres a second.
    RunUntil([&] { return walker.reachedDestination(); }, 12,
             [&] {
                 // A step of 2 times the frame length in each frame makes two metres a second.
                 // World space keeps the direction independent of the player's rotation.
                 player.transform().Translate({-2 * kFrame, 0, 0}, Space::World);
                 closest = std::min(closest, Ground(walker.transform().position(), player.transform().position()));
             });
    // The test never sets this velocity; the body has to derive it from the movement of its
    // object.
    EXPECT_NEAR(body.velocity().x, -2.0f, 0.05f);
    EXPECT_GT(closest, 0.7f);
}

// Agents carry an avoidance component of their own, as the player does.
TEST_F(CrowdTest, AnAgentsOwnAvoidanceBodyStandsAsideWhileTheAgentIsOn) {
    AddGround(Engine(), {0, 0, 0}, 20, 10);
    NavMeshAgent& sheep = AddAgent(Engine(), {0, 0, -3}, "Sheep");
    // The object now has two possible places in the crowd at the same spot. If both counted, the
    // agent would be avoiding itself.
    sheep.gameObject().AddComponent<NavMeshAvoidance>();
    sheep.SetDestination({0, 0, 0});
    ASSERT_TRUE(RunUntil([&] { return sheep.reachedDestination(); }, 5)) << "its own body must not hold it back";

    sheep.SetEnabled(false);  // the body now stands in for it
    NavMeshAgent& walker = AddAgent(Engine(), {-6, 0, 0.05f}, "Walker");
    EXPECT_GT(ClosestPass(walker, sheep.transform().position()), 0.8f);
}

TEST_F(CrowdTest, AnAgentOnAnInactiveObjectLeavesTheCrowdAndRejoinsWhereItsObjectStands) {
    for (bool active : {true, false}) {
        RestartEngine();
        AddGround(Engine(), {0, 0, 0}, 20, 10);
        NavMeshAgent& standing = AddAgent(Engine(), {0, 0, 0}, "Standing");
        // The goal is 1 cm away, so the agent all but stands still and yet has a destination,
        // which gives the later check that it was forgotten something to find.
        standing.SetDestination({0, 0, 0.01f});
        NavMeshAgent& walker = AddAgent(Engine(), {-6, 0, 0.05f}, "Walker");
        Frames(1);
        standing.gameObject().SetActive(active);
        const float closest = ClosestPass(walker, {0, 0, 0});
        if (active) {
            EXPECT_GT(closest, 0.8f);
            // What follows concerns rejoining, so it applies only to the row that was switched
            // off.
            continue;
        }
        EXPECT_LT(closest, 0.2f) << "an inactive agent must not block others";
        EXPECT_FALSE(standing.hasDestination()) << "leaving the crowd forgets the path";

        // Moved while inactive, then switched on: the agent must join at the new place and not
        // jump back to where it left.
        standing.transform().SetPosition({3, 0, 3});
        standing.gameObject().SetActive(true);
        Frames(1);
        EXPECT_LT(Ground(standing.transform().position(), {3, 0, 3}), 1e-3f);
        EXPECT_TRUE(standing.isOnNavMesh());
        EXPECT_FALSE(standing.hasPath());
        standing.SetDestination({-3, 0, 3});
        EXPECT_TRUE(RunUntil([&] { return standing.reachedDestination(); }, 8));
    }
}

TEST_F(CrowdTest, MovingTheObjectFromOutsideMovesTheAgentAndKeepsItsDestination) {
    AddGround(Engine(), {0, 0, 0}, 20, 20);
    NavMeshAgent& agent = AddAgent(Engine(), {-6, 0, -6});
    Frames(1);
    // A pool hands the object out: destination first, then the spawn point.
    agent.SetDestination({6, 0, 6});
    // No frame passes between the two calls, so the search has to start from the new position and
    // the outside move must not drop the destination.
    agent.transform().SetPosition({6, 0, -6});
    Frames(1);
    EXPECT_LT(Ground(agent.transform().position(), {6, 0, -6}), 0.2f);
    EXPECT_TRUE(agent.hasPath());
    // From the new spot the goal is 12 m straight ahead; from the old one it would be about 17 m,
    // so the value tells which start the search used.
    EXPECT_NEAR(agent.remainingDistance(), 12.0f, 0.3f);
    EXPECT_TRUE(RunUntil([&] { return agent.reachedDestination(); }, 8));

    LogCapture log;
    EXPECT_FALSE(agent.Warp({100, 0, 100}));
    EXPECT_TRUE(log.Contains("is not near the navigation mesh"));
    EXPECT_TRUE(agent.Warp({0, 0, 0}));
    // Checked without stepping the engine: a successful warp moves the object at once.
    EXPECT_LT(Ground(agent.transform().position(), {0, 0, 0}), 1e-3f);
}

TEST_F(CrowdTest, APooledAgentJoinsTheCrowdWhereItIsPlacedOnTheSameFrame) {
    const Vector3 parked{100, 0, 100};  // where the pool puts objects away, off the mesh
    struct Case {
        const char* what;
        bool placeFirst;
        Vector3 spawn;
        bool offMesh;
    };
    const Case cases[] = {
        {"switched on, then placed", false, {4, 0, -4}, false},
        {"placed, then switched on", true, {4, 0, -4}, false},
        {"switched on and left where it was put away", false, parked, true},
    };
    for (const Case& c : cases) {
        RestartEngine();
        AddGround(Engine(), {0, 0, 0}, 20, 20);
        NavMeshAgent& agent = AddAgent(Engine(), {-6, 0, 0}, "Customer");
        Frames(1);
        agent.gameObject().SetActive(false);
        agent.transform().SetPosition(parked);
        Frames(1);

        LogCapture log;
        if (c.placeFirst) agent.transform().SetPosition(c.spawn);
        agent.gameObject().SetActive(true);
        // Runs for each row. Where the object was placed first it repeats the same position, which
        // must do no harm.
        agent.transform().SetPosition(c.spawn);
        agent.SetDestination({4, 0, 4});
        // Asked before any frame, so the answer must already reflect the switching on and the move
        // just made.
        EXPECT_EQ(agent.isOnNavMesh(), !c.offMesh) << c.what << ": known before the next step";
        Frames(1);
        // In the first row the agent is switched on while still parked off the mesh and placed a
        // moment later. That must give no warning; only the agent still off the mesh when the step
        // comes gives one.
        EXPECT_EQ(log.Count("is not near the navigation mesh"), c.offMesh ? 1 : 0) << c.what;
        EXPECT_EQ(agent.isOnNavMesh(), !c.offMesh) << c.what;
        if (c.offMesh) continue;
        EXPECT_LT(Ground(agent.transform().position(), c.spawn), 0.2f) << c.what;
        // From the spawn point to the goal is 8 m; from the agent's first position, (-6, 0, 0), it
        // would be about 10.8 m.
        EXPECT_NEAR(agent.remainingDistance(), 8.0f, 0.3f) << c.what << ": walks from its new spot";
        EXPECT_TRUE(RunUntil([&] { return agent.reachedDestination(); }, 6)) << c.what;
    }
}

TEST_F(CrowdTest, AgentsSentToNeighbouringPlacesInALineAllArrive) {
    // A checkout line: places one metre apart along a counter, the agents coming from all sides.
    AddGround(Engine(), {0, 0, 0}, 20, 20);
    AddBox(Engine(), {0, 0.5f, -1.5f}, {8, 1, 1}, "Counter");
    const Vector3 starts[] = {{-8, 0, 6}, {8, 0, 6}, {0, 0, 8}, {-6, 0, -7}, {6, 0, -7}};
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 5; ++i) {
        agents.push_back(&AddAgent(Engine(), starts[i], "Customer " + std::to_string(i)));
        // The places run from x -2 to 2. Neighbours 1 m apart are exactly two radii from each
        // other, so there is no room to spare.
        agents.back()->SetDestination({-2.0f + static_cast<float>(i), 0, 0});
    }
    const bool all = RunUntil(
        [&] {
            // All must report arrival in the same frame, so an agent that loses its place while
            // others come in would not pass.
            return std::all_of(agents.begin(), agents.end(), [](NavMeshAgent* a) { return a->reachedDestination(); });
        },
        20);
    EXPECT_TRUE(all) << "no agent may stall short of its place beside its neighbours and the counter";
}

TEST_F(CrowdTest, TheSameRunTwiceEndsTheSame) {
    auto run = [&] {
        RestartEngine();
        AddGround(Engine(), {0, 0, 0}, 20, 20);
        AddBox(Engine(), {0, 0.5f, 0}, {2, 1, 2});
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 6; ++i) {
            const float z = -5.0f + 2.0f * static_cast<float>(i);
            // Starts at z -5, -3, -1, 1, 3 and 5 lead to goals with the sign of z turned, so the
            // routes cross and the agents have to avoid one another around the box.
            agents.push_back(&AddAgent(Engine(), {-8, 0, z}));
            agents.back()->SetDestination({8, 0, -z});
        }
        Engine().RunFor(3.0f, kFrame);
        std::vector<Vector3> out;
        // Positions are copied out because the next run restarts the engine, after which the agent
        // pointers may not be used.
        for (NavMeshAgent* a : agents) out.push_back(a->transform().position());
        return out;
    };
    const std::vector<Vector3> first = run();
    // Compared without a tolerance: the smallest difference between the two runs fails the test.
    EXPECT_EQ(run(), first);
}

}  // namespace
