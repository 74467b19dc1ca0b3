// Navigation costs: one frame step of 200 agents walking between random points on a level-sized
// ground with obstacles, and the mesh build for that ground.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/navigation.h"

namespace {

using namespace engine;

constexpr float kHalf = 28.0f;  // the ground is 60 x 60 m; destinations keep 2 m off its edge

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
    e->Run(120, 1.0f / 60.0f);  // past the build and the first path searches
    for (auto _ : state) e->Step(1.0f / 60.0f);
    state.SetLabel(std::to_string(state.range(0)) + " agents, one 1/60 s frame");
}
BENCHMARK(BM_CrowdStep)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_BuildMesh(benchmark::State& state) {
    auto e = MakeLevel(0);
    Navigation& nav = e->Service<Navigation>();
    for (auto _ : state) benchmark::DoNotOptimize(nav.Rebuild());
    state.SetLabel("60 x 60 m ground, 25 boxes");
}
BENCHMARK(BM_BuildMesh)->Unit(benchmark::kMillisecond);

}  // namespace
