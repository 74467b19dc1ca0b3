// Pooled items under a game-like load: every frame a batch of items is taken from its pool,
// placed, and given back by switching it off, as resources, bills and coins come and go. Heap
// allocations per frame are counted once the pool is warm.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "foundation/pooling/pool_shortcuts.h"
#include "platform/core/engine.h"

namespace {

using namespace engine;
using namespace Pooling;

struct Item : Component {
    void OnDisable() override { PoolShortcuts::Pool(this, "Wool", false); }
};

EngineSettings BenchSettings() {
    EngineSettings settings;
    settings.persistentDataPath = "/tmp/threadworks-foundation-bench";
    return settings;
}

void BM_TakeAndGiveBack(benchmark::State& state) {
    Engine e(BenchSettings());
    auto& tmpl = e.CreateTemplate("Wool");
    Item* item = &tmpl.AddComponent<Item>();
    for (int k = 0; k < 2; ++k) e.CreateObject("Tuft", &tmpl.transform());
    const int perFrame = static_cast<int>(state.range(0));
    std::vector<Item*> out;
    // Warm: the pool holds a frame's worth.
    for (int i = 0; i < perFrame; ++i) out.push_back(PoolShortcuts::Retrieve(item, "Wool"));
    for (Item* it : out) it->gameObject().SetActive(false);
    out.clear();
    float x = 0;
    const auto frame = [&] {
        for (int i = 0; i < perFrame; ++i)
            out.push_back(PoolShortcuts::Retrieve(item, "Wool", Vector3{x += 0.1f, 0, 0}));
        for (Item* it : out) it->gameObject().SetActive(false);
        out.clear();
        e.Step(1.0f / 60);
    };
    for (int i = 0; i < 3; ++i) frame();  // a physics step has run: the hook lists have settled
    const long before = bench::Allocations();
    for (auto _ : state) frame();
    bench::CountAllocationsPerFrame(state, before);
    state.SetItemsProcessed(state.iterations() * perFrame);
}
BENCHMARK(BM_TakeAndGiveBack)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, bench::AllocationGoals); }
