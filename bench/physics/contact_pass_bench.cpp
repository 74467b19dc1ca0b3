// The contact pass over a level-like scene (items and zones lying about, a few bodies walking
// among them, walls and a floor), with the grid against the all-pairs reference. After the
// runs, one line per scene size gives how many times faster the grid is.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace {

using namespace engine;

std::map<std::pair<int, bool>, double> s_secondsPerPass;  // (colliders, all pairs) -> seconds

void BuildScene(Engine& e, int colliders) {
    std::mt19937 rng(42);
    const float side = std::sqrt(static_cast<float>(colliders)) * 2.5f;  // same density at every size
    std::uniform_real_distribution<float> place(-side / 2, side / 2), unit(0, 1);
    auto& floor = e.CreateObject("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {side, 1, side};
    for (int i = 1; i < colliders; ++i) {
        auto& go = e.CreateObject("C");
        go.transform().SetPosition({place(rng), unit(rng), place(rng)});
        const float kind = unit(rng);
        if (kind < 0.1f) {  // a walker with its trigger zone
            go.AddComponent<Rigidbody>().isKinematic = true;
            auto& zone = go.AddComponent<SphereCollider>();
            zone.radius = 0.75f;
            zone.isTrigger = true;
        } else if (kind < 0.8f) {  // an item or a zone
            auto& box = go.AddComponent<BoxCollider>();
            box.size = Vector3::one() * (0.3f + unit(rng) * 1.5f);
            box.isTrigger = true;
        } else {  // a wall piece or a machine
            go.transform().SetRotation(Quaternion::Euler(0, unit(rng) * 90, 0));
            go.AddComponent<BoxCollider>().size = {2, 1, 0.5f};
        }
    }
}

void ContactPass(benchmark::State& state, bool allPairs) {
    const int colliders = static_cast<int>(state.range(0));
    EngineSettings settings;
    settings.persistentDataPath = "/tmp/threadworks-bench-physics";
    Engine e(settings);
    BuildScene(e, colliders);
    auto& world = e.Service<PhysicsWorld>();
    world.useAllPairs = allPairs;
    world.ContactPass();  // warm: buffers grown, contacts known
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) world.ContactPass();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    s_secondsPerPass[{colliders, allPairs}] = spent.count() / static_cast<double>(state.iterations());
    state.counters["contacts"] = static_cast<double>(world.contactCount());
}

BENCHMARK_CAPTURE(ContactPass, grid, false)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ContactPass, all_pairs, true)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (int colliders : {1000, 10000}) {
        const auto grid = s_secondsPerPass.find({colliders, false}), all = s_secondsPerPass.find({colliders, true});
        if (grid == s_secondsPerPass.end() || all == s_secondsPerPass.end() || grid->second <= 0) continue;
        std::printf("contact pass, %d colliders: grid %.3f ms, all pairs %.3f ms, all pairs / grid = %.1f\n", colliders,
                    grid->second * 1e3, all->second * 1e3, all->second / grid->second);
    }
    return 0;
}
