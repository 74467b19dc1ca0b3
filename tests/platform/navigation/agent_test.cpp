// An agent's walk: around obstacles to its destination, arrival, the stop flags, top speed and
// the before-path-search callbacks.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "nav_test_support.h"

using namespace engine;
using namespace nav_test;

namespace {

// Walks one or two agents over flat ground in fixed frames and compares what their getters report
// with where their objects really end up. A test lays the ground, adds agents, sets a destination
// and steps the engine; the path is found only inside a later frame, so pending state is checked
// before the first step and path state after it. Tests that run a table of cases restart the
// engine for each row, so no agent reference may be carried from one row to the next. Log captures
// and callback subscriptions are set up before the frames whose effects they observe.
class AgentTest : public NavigationTest {};

TEST_F(AgentTest, WalksAroundAWallToItsDestination) {
    AddGround(Engine(), {0, 0, 0}, 20, 20);
    AddBox(Engine(), {0, 0.5f, 0}, {1, 1, 8}, "Wall");  // x -0.5..0.5, z -4..4
    NavMeshAgent& agent = AddAgent(Engine(), {-6, 0, 0});
    const Vector3 goal{6, 0, 0};
    agent.SetDestination(goal);
    EXPECT_TRUE(agent.pathPending());
    EXPECT_FALSE(agent.reachedDestination());

    Frames(1);
    ASSERT_FALSE(agent.pathPending());
    ASSERT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
    // The straight line is 12 m. Round the wall's corners at x -0.5 and 0.5, z 4, the way is about
    // 6.8 + 1 + 6.8 = 14.6 m, so 14 separates the two.
    EXPECT_GT(agent.remainingDistance(), 14.0f) << "the path must go round the wall, not through it";

    bool enteredWall = false;
    float worstHeight = 0;
    const bool arrived = RunUntil([&] { return agent.reachedDestination(); }, 12,
                                  [&] {
                                      const Vector3 p = agent.transform().position();
                                      // The tested box is the wall grown by 0.3 m on each side, so
                                      // a centre that merely clips the wall's edge counts as
                                      // entering too.
                                      if (std::fabs(p.x) < 0.8f && std::fabs(p.z) < 4.3f) enteredWall = true;
                                      worstHeight = std::max(worstHeight, std::fabs(p.y));
                                  });
    ASSERT_TRUE(arrived);
    EXPECT_FALSE(enteredWall);
    EXPECT_LT(worstHeight, 0.15f) << "the object's height follows the flat ground";
    EXPECT_LT(Ground(agent.transform().position(), goal), 0.1f);
    // An exact comparison: after arrival the remainder must read zero, even though the object may
    // rest up to 0.1 m from the goal.
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
}

TEST_F(AgentTest, ArrivalIsReportedOnceAndANewDestinationRearmsIt) {
    struct Case {
        float stoppingDistance;
        float nearest, farthest;  // where the agent comes to rest, metres from the goal
    };
    // With a stopping distance of 1.5 the lower bound of 0.3 shows that the agent did not walk on
    // to the goal itself, and the upper bound that it did come within range.
    const Case cases[] = {{0.0f, 0.0f, 0.1f}, {1.5f, 0.3f, 1.5f}};
    for (const Case& c : cases) {
        RestartEngine();
        AddGround(Engine(), {0, 0, 0}, 20, 20);
        NavMeshAgent& agent = AddAgent(Engine(), {-5, 0, 0});
        agent.SetStoppingDistance(c.stoppingDistance);
        Vector3 goal{5, 0, 0};
        int arrivals = 0;
        // Holds the answer from the previous feed, so only a change from false to true is counted
        // and resting at the goal for many frames adds nothing.
        bool was = false;
        // The game's destination feeder asks for the same point every frame.
        auto feed = [&] {
            agent.SetDestination(goal);
            const bool now = agent.reachedDestination();
            if (now && !was) ++arrivals;
            was = now;
        };
        feed();
        // The condition is never true, so the run lasts the full six seconds: the 10 m walk and
        // the rest after it, in which a second arrival would show up.
        RunUntil([] { return false; }, 6, feed);
        EXPECT_EQ(arrivals, 1) << "stopping distance " << c.stoppingDistance;
        const float rest = Ground(agent.transform().position(), goal);
        EXPECT_GE(rest, c.nearest) << c.stoppingDistance;
        EXPECT_LE(rest, c.farthest) << c.stoppingDistance;
        EXPECT_LT(agent.velocity().magnitude(), 0.05f) << c.stoppingDistance;

        // The lambda captures the goal by reference, so the next feed sends the new point. That
        // feed is made by hand, before any frame, to see the arrival withdrawn at once; it also
        // sets the remembered answer to false, which lets the second arrival be counted.
        goal = {-5, 0, 3};
        feed();
        EXPECT_TRUE(agent.pathPending());
        EXPECT_FALSE(agent.reachedDestination());
        RunUntil([] { return false; }, 6, feed);
        EXPECT_EQ(arrivals, 2) << c.stoppingDistance;
    }
}

TEST_F(AgentTest, StopFlagsHaltTheWalkAndClearingThemResumesIt) {
    enum class Flag { Stopped, CannotMove, Both };
    struct Case {
        Flag flag;
        float maxSlide;  // metres the agent may still travel once halted
    };
    // A stopped agent may brake over a short distance, while one that cannot move must halt on the
    // spot. With both flags set the stricter rule wins.
    const Case cases[] = {{Flag::Stopped, 1.5f}, {Flag::CannotMove, 0.0f}, {Flag::Both, 0.0f}};
    for (const Case& c : cases) {
        RestartEngine();
        AddGround(Engine(), {0, 0, 0}, 30, 10);
        NavMeshAgent& agent = AddAgent(Engine(), {-12, 0, 0});
        const Vector3 goal{12, 0, 0};
        agent.SetDestination(goal);
        Engine().RunFor(1.0f, kFrame);
        // Halting proves something only if the agent is well under way, hence the fatal check.
        ASSERT_GT(agent.velocity().magnitude(), 3.0f);

        const Vector3 haltedAt = agent.transform().position();
        const float remainingBefore = agent.remainingDistance();
        if (c.flag != Flag::CannotMove) agent.SetIsStopped(true);
        if (c.flag != Flag::Stopped) agent.SetCanMove(false);
        Frames(1);
        if (c.flag != Flag::Stopped) {
            EXPECT_EQ(agent.velocity().magnitude(), 0.0f) << "frozen at once";
        }
        Engine().RunFor(1.0f, kFrame);
        // The second just run is the time allowed for braking. The next one must add no movement,
        // which catches an agent that creeps on slowly.
        const Vector3 settled = agent.transform().position();
        EXPECT_LE(Ground(settled, haltedAt), c.maxSlide + 1e-4f);
        EXPECT_LT(agent.velocity().magnitude(), 0.05f);
        Engine().RunFor(1.0f, kFrame);
        EXPECT_LT(Ground(agent.transform().position(), settled), 1e-3f) << "a halted agent stays put";
        EXPECT_TRUE(agent.hasPath()) << "halting keeps the path";
        EXPECT_FALSE(agent.reachedDestination());
        EXPECT_LE(agent.remainingDistance(), remainingBefore + 1e-3f);

        // Both flags are cleared whichever the case had set. No destination is sent again, so the
        // walk can resume only from the one kept through the halt.
        agent.SetIsStopped(false);
        agent.SetCanMove(true);
        EXPECT_TRUE(RunUntil([&] { return agent.reachedDestination(); }, 10)) << "resumes towards the same destination";
    }
}

TEST_F(AgentTest, AFrozenAgentIsNotPushedAsideByOthers) {
    AddGround(Engine(), {0, 0, 0}, 20, 10);
    NavMeshAgent& frozen = AddAgent(Engine(), {0, 0, 0}, "Frozen");
    frozen.SetCanMove(false);
    // The 0.1 m offset keeps the walker almost on the frozen agent's spot without an exactly
    // head-on meeting.
    NavMeshAgent& walker = AddAgent(Engine(), {-6, 0, 0.1f}, "Walker");
    Frames(1);
    // Read after one frame, so that settling onto the mesh is not mistaken for a push.
    const Vector3 at = frozen.transform().position();
    walker.SetDestination({6, 0, 0});
    ASSERT_TRUE(RunUntil([&] { return walker.reachedDestination(); }, 10));
    EXPECT_LT(Ground(frozen.transform().position(), at), 1e-3f);
}

TEST_F(AgentTest, ANewTopSpeedTakesEffectWhileWalking) {
    AddGround(Engine(), {0, 0, 0}, 60, 10);
    NavMeshAgent& agent = AddAgent(Engine(), {-28, 0, 0});
    agent.SetSpeed(2);
    // The goal is 56 m away and the test covers at most 3 m at the first speed and 10 m at the
    // second, so braking for arrival never disturbs the measured speeds.
    agent.SetDestination({28, 0, 0});
    Engine().RunFor(1.5f, kFrame);
    EXPECT_NEAR(agent.velocity().magnitude(), 2.0f, 0.1f);

    agent.SetSpeed(5);
    float fastest = 0;
    const Vector3 from = agent.transform().position();
    RunUntil([] { return false; }, 2.0f, [&] { fastest = std::max(fastest, agent.velocity().magnitude()); });
    EXPECT_NEAR(agent.velocity().magnitude(), 5.0f, 0.1f);
    // The peak over all frames is checked besides the final value, so an overshoot while
    // accelerating would fail.
    EXPECT_LE(fastest, 5.01f);
    EXPECT_GT(Ground(agent.transform().position(), from), 8.0f) << "two seconds, mostly at five metres a second";
}

TEST_F(AgentTest, CallbacksRunRightBeforeEachSearchAndMayRedirectIt) {
    AddGround(Engine(), {0, 0, 0}, 20, 20);
    NavMeshAgent& agent = AddAgent(Engine(), {0, 0, 0});
    int calls = 0;
    bool pendingInside = false;
    Vector3 redirect{};
    bool redirecting = false;
    const Subscription feeding = agent.AddBeforePathSearch([&] {
        ++calls;
        pendingInside = agent.pathPending();
        // Replaces the destination while the search is still pending, so the search about to be
        // made must use the new point.
        if (redirecting) agent.SetDestination(redirect);
    });

    agent.SetDestination({5, 0, 0});
    EXPECT_EQ(calls, 0) << "the search, and its callbacks, wait for the navigation step";
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(pendingInside);
    EXPECT_FALSE(agent.pathPending());
    agent.SetDestination({5, 0, 0});
    Frames(3);
    EXPECT_EQ(calls, 1) << "the same destination again makes no new search";

    redirecting = true;
    redirect = {-5, 0, 5};
    agent.SetDestination({5, 0, 5});
    ASSERT_TRUE(RunUntil([&] { return agent.reachedDestination(); }, 8));
    // One more call than before, although the destination was set twice: the change made inside
    // the callback joins the running search and does not start another.
    EXPECT_EQ(calls, 2);
    EXPECT_LT(Ground(agent.transform().position(), redirect), 0.1f);
    EXPECT_EQ(agent.destination(), redirect);
}

TEST_F(AgentTest, AThrowingCallbackIsLoggedAndAnEndedOneStaysSilent) {
    AddGround(Engine(), {0, 0, 0}, 20, 20);
    NavMeshAgent& agent = AddAgent(Engine(), {0, 0, 0}, "Customer");
    int later = 0, removed = 0;
    // The throwing callback is registered first, so the count kept by the last one shows that the
    // exception did not end the round.
    const Subscription failing = agent.AddBeforePathSearch([] { throw std::runtime_error("bad feeder"); });
    Subscription gone = agent.AddBeforePathSearch([&] { ++removed; });
    const Subscription kept = agent.AddBeforePathSearch([&] { ++later; });
    gone.Reset();

    LogCapture log;
    agent.SetDestination({4, 0, 0});
    Frames(1);
    EXPECT_TRUE(log.Contains("Exception in before-path-search callback of Customer: bad feeder"));
    EXPECT_EQ(later, 1);
    EXPECT_EQ(removed, 0);
    EXPECT_TRUE(agent.hasPath()) << "the search is still made";
}

TEST_F(AgentTest, AnAgentDestroyedByItsCallbackTakesTheRestWithIt) {
    AddGround(Engine(), {0, 0, 0}, 20, 20);
    NavMeshAgent& agent = AddAgent(Engine(), {0, 0, 0}, "Sheep");
    int later = 0;
    // Destroys the agent while its own callback list is being run. The agent reference dangles
    // from then on, so the checks below use only locals and the subscription.
    const Subscription destroying = agent.AddBeforePathSearch([&] { Engine().DestroyImmediate(agent.gameObject()); });
    const Subscription after = agent.AddBeforePathSearch([&] { ++later; });
    agent.SetDestination({4, 0, 0});
    Frames(2);
    EXPECT_EQ(later, 0);
    EXPECT_FALSE(after.active()) << "the agent's list went with it";
}

TEST_F(AgentTest, ADisabledAgentRefusesDestinationsWithOneWarningPerDisable) {
    struct Case {
        const char* what;
        // Switches the agent on or off in one of two ways, by its component or by its whole
        // object; both must be refused alike.
        void (*switchTo)(NavMeshAgent&, bool on);
    };
    const Case cases[] = {
        {"component", [](NavMeshAgent& a, bool on) { a.SetEnabled(on); }},
        {"object", [](NavMeshAgent& a, bool on) { a.gameObject().SetActive(on); }},
    };
    const char* warning = "SetDestination on Sheep while it is disabled; ignored";
    for (const Case& c : cases) {
        RestartEngine();
        AddGround(Engine(), {0, 0, 0}, 20, 20);
        NavMeshAgent& agent = AddAgent(Engine(), {0, 0, 0}, "Sheep");
        c.switchTo(agent, false);
        LogCapture log;
        // The game's destination feeder resends every frame.
        auto feed = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                agent.SetDestination({5, 0, 0});
                Frames(1);
            }
        };
        // Ten refused requests give a single warning, and no destination is stored for later.
        feed(10);
        EXPECT_EQ(log.Count(warning), 1) << c.what;
        EXPECT_FALSE(agent.hasDestination()) << c.what;

        c.switchTo(agent, true);
        feed(2);
        EXPECT_TRUE(agent.hasDestination()) << c.what;
        c.switchTo(agent, false);
        feed(5);
        // Being switched on in between rearms the warning: ten and then five refusals make two
        // lines in all.
        EXPECT_EQ(log.Count(warning), 2) << c.what << ": warned again after the next disable";
    }
}

TEST_F(AgentTest, ACloneTakesTheTuningButNotTheCallbacksOrThePath) {
    AddGround(Engine(), {0, 0, 0}, 20, 20);
    NavMeshAgent& original = AddAgent(Engine(), {-3, 0, 0}, "Sheep");
    original.SetSpeed(1.25f);
    original.SetStoppingDistance(0.5f);
    int originalCalls = 0;
    const Subscription feeding = original.AddBeforePathSearch([&] { ++originalCalls; });
    original.SetDestination({5, 0, 0});
    Frames(1);
    ASSERT_EQ(originalCalls, 1);

    // Cloned while the original has both a path and a live callback, so either would show if it
    // were copied along.
    NavMeshAgent& copy = Engine().Instantiate(original);
    copy.transform().SetPosition({3, 0, 3});
    Frames(1);
    EXPECT_FLOAT_EQ(copy.speed(), 1.25f);
    EXPECT_FLOAT_EQ(copy.stoppingDistance(), 0.5f);
    EXPECT_FALSE(copy.hasDestination());
    EXPECT_FALSE(copy.hasPath());
    copy.SetDestination({3, 0, -3});
    // Six metres at the copied 1.25 m/s take about five seconds, which fits the limit of eight.
    ASSERT_TRUE(RunUntil([&] { return copy.reachedDestination(); }, 8));
    EXPECT_EQ(originalCalls, 1) << "the copy's search must not run the original's callbacks";
}

}  // namespace
