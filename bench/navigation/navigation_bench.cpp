// Navigation costs: one frame step of 200 agents walking between random points on a level-sized
// ground with obstacles, side by side with the raw Detour crowd doing the same (the same mesh, the
// same number of agents with the same parameters, new random destinations on arrival), and the
// mesh build for that ground. The frame counts its heap allocations once warm. The two frame
// benchmarks stay like for like (the raw crowd gets every agent the game's would, with avoidance
// on throughout) and are timed alike, by the thread's CPU clock, so that the ratio holds on a
// shared core.

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/navigation/detour_ptr.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_builder.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/navigation.h"

namespace {

using namespace engine;

constexpr float kHalf = 28.0f;  // the ground is 60 x 60 m; destinations keep 2 m off its edge
constexpr int kAgents = 200;
constexpr float kFrame = 1.0f / 60.0f;

// Sends its agent to a new random point whenever it has arrived.
class Wanderer : public Component {
public:
    void Start() override {
        _agent = GetComponent<NavMeshAgent>();
        Next();
    }
    void Update() override {
        if (_agent->reachedDestination() || _agent->pathStatus() == NavMeshPathStatus::PathInvalid) Next();
    }

private:
    void Next() { _agent->SetDestination({Random::Range(-kHalf, kHalf), 0, Random::Range(-kHalf, kHalf)}); }
    NavMeshAgent* _agent = nullptr;
};

std::unique_ptr<Engine> MakeLevel(int agents) {
    EngineSettings settings;
    settings.persistentDataPath = (std::filesystem::temp_directory_path() / "threadworks-navigation-bench").string();
    auto e = std::make_unique<Engine>(settings);
    GameObject& ground = e->CreateObject("Ground");
    ground.AddComponent<NavMeshSurface>().size = {60, 0, 60};
    // A factory floor: a grid of machine-sized boxes.
    for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j) {
            GameObject& box = e->CreateObject("Machine");
            box.transform().SetPosition({10.0f * static_cast<float>(i) + 3, 1, 10.0f * static_cast<float>(j) + 3});
            box.AddComponent<NavMeshObstacle>().size = {3, 2, 2};
        }
    for (int k = 0; k < agents; ++k) {
        GameObject& go = e->CreateObject("Agent");
        go.transform().SetPosition({Random::Range(-kHalf, kHalf), 0, Random::Range(-kHalf, kHalf)});
        go.AddComponent<NavMeshAgent>();
        go.AddComponent<Wanderer>();
    }
    return e;
}

void BM_CrowdStep(benchmark::State& state) {
    auto e = MakeLevel(static_cast<int>(state.range(0)));
    e->Run(120, kFrame);  // past the build and the first path searches
    const long before = bench::Allocations();
    for (auto _ : state) {
        const double start = bench::ThreadSeconds();
        e->Step(kFrame);
        state.SetIterationTime(bench::ThreadSeconds() - start);
    }
    bench::CountAllocationsPerFrame(state, before);
    state.SetLabel(std::to_string(state.range(0)) + " agents, one 1/60 s frame");
}
BENCHMARK(BM_CrowdStep)->Arg(kAgents)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same level for Detour alone: the ground and the boxes that MakeLevel places.
nav_detail::NavMeshBuildInput RawLevel() {
    nav_detail::NavMeshBuildInput input;
    input.faces.push_back({{Vector3{-30, 0, -30}, Vector3{30, 0, -30}, Vector3{30, 0, 30}, Vector3{-30, 0, 30}}});
    for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j) {
            const float x = 10.0f * static_cast<float>(i) + 3, z = 10.0f * static_cast<float>(j) + 3;
            nav_detail::BlockedVolume box;
            box.footprint = {{x - 1.5f, 0, z - 1}, {x + 1.5f, 0, z - 1}, {x + 1.5f, 0, z + 1}, {x - 1.5f, 0, z + 1}};
            box.minY = 0, box.maxY = 2;
            input.obstacles.push_back(box);
        }
    return input;
}

// The raw crowd update with what the game's wanderers do around it: a new random destination for
// each agent that has come within its radius of the last one.
void BM_RawCrowdStep(benchmark::State& state) {
    const int agents = static_cast<int>(state.range(0));
    const NavigationSettings settings;
    nav_detail::NavMeshBuildResult built = nav_detail::BuildNavMesh(RawLevel(), settings);
    nav_detail::NavMeshQueryPtr query(dtAllocNavMeshQuery());
    nav_detail::CrowdPtr crowd(dtAllocCrowd());
    if (!built.mesh || !query || dtStatusFailed(query->init(built.mesh.get(), 2048)) || !crowd ||
        !crowd->init(settings.maxAgents, settings.maxAgentRadius, built.mesh.get())) {
        state.SkipWithError("the raw crowd could not be made");
        return;
    }
    // The velocity sampling the game's crowd uses.
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    crowd->setObstacleAvoidanceParams(0, &avoidance);

    const dtQueryFilter* filter = crowd->getFilter(0);
    const float extents[3] = {settings.searchExtents.x, settings.searchExtents.y, settings.searchExtents.z};
    std::mt19937 random(7);
    std::uniform_real_distribution<float> along(-kHalf, kHalf);
    // A random point on the mesh, or false.
    const auto pick = [&](float* point, dtPolyRef& ref) {
        const float wanted[3] = {along(random), 0, along(random)};
        return dtStatusSucceed(query->findNearestPoly(wanted, extents, filter, &ref, point)) && ref != 0;
    };
    dtCrowdAgentParams params{};
    params.radius = 0.5f;
    params.height = 2.0f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 3.5f;
    params.collisionQueryRange = params.radius * 12.0f;
    params.pathOptimizationRange = params.radius * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
    struct Walker {
        int index;
        float target[3];
    };
    std::vector<Walker> walkers;
    const auto retarget = [&](Walker& w) {
        dtPolyRef ref = 0;
        if (pick(w.target, ref)) crowd->requestMoveTarget(w.index, ref, w.target);
    };
    for (int k = 0; k < agents; ++k) {
        float at[3];
        dtPolyRef ref = 0;
        if (!pick(at, ref)) continue;
        Walker w{crowd->addAgent(at, &params), {}};
        if (w.index < 0) continue;
        retarget(w);
        walkers.push_back(w);
    }
    const auto frame = [&] {
        for (Walker& w : walkers) {
            const float* at = crowd->getAgent(w.index)->npos;
            const float dx = at[0] - w.target[0], dz = at[2] - w.target[2];
            if (dx * dx + dz * dz < params.radius * params.radius) retarget(w);
        }
        crowd->update(kFrame, nullptr);
    };
    for (int i = 0; i < 120; ++i) frame();
    for (auto _ : state) {
        const double start = bench::ThreadSeconds();
        frame();
        state.SetIterationTime(bench::ThreadSeconds() - start);
    }
    state.SetLabel(std::to_string(walkers.size()) + " agents, one 1/60 s frame");
}
BENCHMARK(BM_RawCrowdStep)->Arg(kAgents)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_BuildMesh(benchmark::State& state) {
    auto e = MakeLevel(0);
    Navigation& nav = e->Service<Navigation>();
    for (auto _ : state) benchmark::DoNotOptimize(nav.Rebuild());
    state.SetLabel("60 x 60 m ground, 25 boxes");
}
BENCHMARK(BM_BuildMesh)->Unit(benchmark::kMillisecond);

void PrintGoals(const bench::Results& results) {
    const std::string agents = "/" + std::to_string(kAgents);
    const double ours = results.Time("BM_CrowdStep" + agents), raw = results.Time("BM_RawCrowdStep" + agents);
    // Our agents' bookkeeping, path searches and transforms on top of the crowd: a little.
    bench::Goal("navigation_vs_crowd", ours > 0 && raw > 0 ? ours / raw : 0, 1.25);
    bench::AllocationGoals(results);
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, PrintGoals); }
