// Walking agents: destinations handed to the navigation agent at height 0, one arrival event per
// new destination, the stop flags and the walking and idle animation flags.

#include <gtest/gtest.h>

#include <memory>

#include "engine_fixture.h"
#include "platform/animation/animator.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/navigation.h"
#include "sources/ai_destination_controller.h"
#include "sources/base_agent.h"

using namespace engine;

namespace {

// Walks agents over a flat 20 by 20 ground and checks how BaseAgent, its destination controller
// and the navigation agent work together. An order given through SetDestination is held by the
// controller and walked by the navigation agent, and the controller then raises its arrival event.
// The animation flags follow the agent's speed unless it is stopped. Tests mostly advance with
// RunUntil, so they wait for a condition within a time limit and not for an exact frame.
constexpr float kFrame = 1.0f / 60.0f;

class AgentTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        GameObject& ground = Engine().CreateObject("Ground");
        ground.AddComponent<NavMeshSurface>().size = {20, 0, 20};
    }

    // An agent with the three walking components and an animation state machine.
    BaseAgent& AddAgent(Vector3 at) {
        // "Idle" starts out true, so a new agent counts as standing before its first order. The
        // test assigns just the Animator; AI and DestinationSetter are filled in without its help.
        auto controller = std::make_shared<AnimatorController>("Agent");
        controller->AddBool("Move");
        controller->AddBool("Idle", true);
        controller->AddState("Idle");
        GameObject& go = Engine().CreateObject("Agent");
        go.transform().SetPosition(at);
        go.AddComponent<NavMeshAgent>();
        go.AddComponent<AIDestinationController>();
        Animator& animator = go.AddComponent<Animator>(controller);
        BaseAgent& agent = go.AddComponent<BaseAgent>();
        agent.Animator = &animator;
        return agent;
    }

    // Runs frames until `done` holds or `seconds` pass; true when it held.
    template <class F>
    bool RunUntil(F done, float seconds) {
        // The limit becomes a number of frames, so 8 s is about 480. The condition is tested after
        // each step, so even one that already holds costs a frame.
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            Engine().Step(kFrame);
            if (done()) return true;
        }
        return false;
    }

    static bool Moving(const BaseAgent& agent) { return agent.Animator->GetBool("Move"); }
    static bool Idle(const BaseAgent& agent) { return agent.Animator->GetBool("Idle"); }
};

TEST_F(AgentTest, ARaisedDestinationIsWalkedToOnTheGroundAndArrivalIsReportedOnce) {
    BaseAgent& agent = AddAgent({-5, 0, 0});
    int arrivals = 0;
    agent.DestinationSetter->OnReachedDestination.StartListening([&] { ++arrivals; });

    // The order is given at height 3, yet the destination handed on lies at height 0, and the
    // agent stays on the ground.
    agent.SetDestination({5, 3, 0}, "Move");
    EXPECT_TRUE(Moving(agent)) << "the walking flag is set with the order";
    EXPECT_FALSE(Idle(agent));
    ASSERT_TRUE(RunUntil([&] { return arrivals > 0; }, 8));
    EXPECT_EQ(agent.AI->destination().y, 0.0f);
    const Vector3 at = agent.transform().position();
    EXPECT_NEAR(at.x, 5, 0.1f);
    EXPECT_NEAR(at.y, 0, 0.15f);
    // Arrival clears the fixed destination, which is what lets the controller tell a finished walk
    // from one under way.
    EXPECT_FALSE(agent.DestinationSetter->IsConstantPos);

    // The same point again, every frame, neither re-arms the event nor restarts the walk.
    Frames(30);
    for (int i = 0; i < 60; ++i) {
        // 5.05 differs from the first order by 0.05, so a repeated point is recognised by
        // closeness and not by equality. The later order to z = 4 is far enough away to count as
        // new.
        agent.SetDestination({5.05f, 3, 0}, "Move");
        Engine().Step(kFrame);
    }
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(Moving(agent));
    EXPECT_TRUE(Idle(agent));

    agent.SetDestination({5, 0, 4}, "Move");
    ASSERT_TRUE(RunUntil([&] { return arrivals == 2; }, 8)) << "a new destination re-arms the event";
    EXPECT_NEAR(agent.transform().position().z, 4, 0.1f);
}

TEST_F(AgentTest, AStoppedAgentStandsAndKeepsItsFlagsUntilItIsStartedAgain) {
    BaseAgent& agent = AddAgent({-6, 0, 0});
    agent.SetDestination({6, 0, 0}, "Move");
    // Waits for real speed, so that the stop is tried on a walking agent and not on one that has
    // yet to set off.
    ASSERT_TRUE(RunUntil([&] { return agent.AI->velocity().magnitude() > 1; }, 2));

    agent.StopMovement();
    EXPECT_TRUE(agent.AI->isStopped());
    EXPECT_FALSE(agent.AI->canMove());
    // The game sets its own flags on a stopped agent (a sheep being sheared stands idle)...
    agent.Animator->SetBool("Move", true);
    // Both flags are true at once, a pair the speed-driven update does not leave behind: walking
    // gives Move alone, standing gives Idle alone. A write by the base during the next 30 frames
    // would therefore show.
    agent.Animator->SetBool("Idle", true);
    const Vector3 stoppedAt = agent.transform().position();
    Frames(30);
    EXPECT_LT(Vector3::Distance(agent.transform().position(), stoppedAt), 0.01f);
    // ...and the base leaves them alone although the agent does not move.
    EXPECT_TRUE(Moving(agent));
    EXPECT_TRUE(Idle(agent));

    agent.StartMovement();
    EXPECT_FALSE(agent.AI->isStopped());
    EXPECT_TRUE(agent.AI->canMove());
    ASSERT_TRUE(RunUntil([&] { return agent.AI->velocity().magnitude() > 0.1f; }, 1));
    Frames(1);  // the flags read the speed of the frame before
    EXPECT_TRUE(Moving(agent));
    EXPECT_FALSE(Idle(agent)) << "the flags follow the speed again";
    // No new order follows StartMovement, so getting from -6 to beyond 5.9 proves the destination
    // outlived the stop.
    EXPECT_TRUE(RunUntil([&] { return agent.transform().position().x > 5.9f; }, 8))
        << "it walks on to the destination it held";
}

TEST_F(AgentTest, WithoutAFixedDestinationTheAgentFollowsItsTarget) {
    BaseAgent& agent = AddAgent({0, 0, 0});
    GameObject& target = Engine().CreateObject("Target");
    // The target floats at height 2, while the agent is expected beneath it at height 0.
    target.transform().SetPosition({4, 2, -3});
    agent.SetTarget(&target.transform());
    ASSERT_TRUE(RunUntil([&] { return Vector3::Distance(agent.transform().position(), {4, 0, -3}) < 0.2f; }, 6));

    int arrivals = 0;
    // Added after the agent has caught up with its target, so the count covers the fixed
    // destination alone.
    agent.DestinationSetter->OnReachedDestination.StartListening([&] { ++arrivals; });
    // The target stays set and lies the other way, so reaching x = -4 shows which of the two wins.
    agent.SetDestination({-4, 0, 3}, "Move");
    ASSERT_TRUE(RunUntil([&] { return arrivals > 0; }, 8)) << "a fixed destination comes before the target";
    EXPECT_NEAR(agent.transform().position().x, -4, 0.1f);
}

TEST_F(AgentTest, AControllerWithoutANavigationAgentDoesNothing) {
    GameObject& go = Engine().CreateObject("Statue");
    auto& setter = go.AddComponent<AIDestinationController>();
    // There is no Animator here either, so the calls below have neither an agent to move nor flags
    // to set.
    BaseAgent& agent = go.AddComponent<BaseAgent>();
    int arrivals = 0;
    setter.OnReachedDestination.StartListening([&] { ++arrivals; });

    agent.SetDestination({3, 0, 0}, "Move");
    agent.StopMovement();
    agent.StartMovement();
    Frames(60);
    EXPECT_EQ(arrivals, 0);
    EXPECT_TRUE(setter.IsConstantPos) << "no arrival without an agent";
    EXPECT_EQ(go.transform().position(), Vector3::zero());
}

}  // namespace
