// The engine core under game-like loads: a frame of many per-frame hooks (beside a plain loop of
// virtual calls doing the same work), a physics step of many step hooks, the copy-and-destroy
// churn of pooled items, and switching subtrees on and off. The steady frames count their heap
// allocations once warm; the copy-and-destroy churn makes objects by design and is not counted.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/core/engine.h"

namespace {

using namespace engine;

struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += 1; }
};

struct Mover : Component {
    void FixedUpdate() override { transform().SetLocalPosition(transform().localPosition() + Vector3{0.01f, 0, 0}); }
};

// A component with hooks it never overrides: it must cost nothing per frame.
struct Idle : Component {};

// An engine on a throw-away data folder, so that a benchmark run leaves no store behind.
EngineSettings BenchSettings() {
    EngineSettings settings;
    settings.persistentDataPath = "/tmp/threadworks-core-bench";
    return settings;
}

struct Engine1 {
    Engine engine{BenchSettings()};
};

// A frame of hooks costs the engine its walk over the registered hooks (with the checks that let
// a hook destroy things) and the frame around it: at most this many times the plain loop.
constexpr double kHooksLimit = 1.5;

void BM_FrameOfUpdateHooks(benchmark::State& state) {
    Engine1 e;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& go = e.engine.CreateObject("S");
        go.AddComponent<Spinner>();
        go.AddComponent<Idle>();
    }
    e.engine.Step(1.0f / 60);
    const long before = bench::Allocations();
    for (auto _ : state) e.engine.Step(1.0f / 60);
    bench::CountAllocationsPerFrame(state, before);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameOfUpdateHooks)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The floor of a frame of hooks: the same work through one virtual call each, objects on the heap
// one by one as components are, and nothing else.
struct PlainHook {
    PlainHook() = default;
    PlainHook(const PlainHook&) = delete;
    PlainHook& operator=(const PlainHook&) = delete;
    virtual ~PlainHook() = default;
    virtual void Update() = 0;
};
struct PlainSpinner final : PlainHook {
    float angle = 0;
    void Update() override { angle += 1; }
};
// A second kind of hook, so that the compiler cannot guess the one target and skip the call.
struct PlainCounter final : PlainHook {
    int count = 0;
    void Update() override { ++count; }
};

void BM_VirtualLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<PlainHook>> hooks;
    for (int i = 0; i < n; ++i) hooks.push_back(std::make_unique<PlainSpinner>());
    hooks.push_back(std::make_unique<PlainCounter>());
    for (auto _ : state) {
        for (const auto& h : hooks) h->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_VirtualLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepOfMovingChildren(benchmark::State& state) {
    Engine1 e;
    const int n = static_cast<int>(state.range(0));
    // Movers under parents, so that every move dirties a world placement below a parent.
    for (int i = 0; i < n / 4; ++i) {
        auto& parent = e.engine.CreateObject("P");
        for (int k = 0; k < 4; ++k) e.engine.CreateObject("M", &parent.transform()).AddComponent<Mover>();
    }
    const float step = e.engine.time().fixedDeltaTime;
    e.engine.Step(step);
    const long before = bench::Allocations();
    for (auto _ : state) e.engine.Step(step);
    bench::CountAllocationsPerFrame(state, before);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PhysicsStepOfMovingChildren)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A clothing item's life: copied from its template with three children and a few components,
// lives a frame, is destroyed.
void BM_CopyAndDestroyItem(benchmark::State& state) {
    Engine1 e;
    auto& tmpl = e.engine.CreateTemplate("Item");
    tmpl.AddComponent<Spinner>();
    tmpl.AddComponent<Idle>();
    for (int k = 0; k < 3; ++k) e.engine.CreateObject("Part", &tmpl.transform()).AddComponent<Idle>();
    const int perFrame = static_cast<int>(state.range(0));
    std::vector<GameObject*> made;
    for (auto _ : state) {
        for (int i = 0; i < perFrame; ++i) made.push_back(&e.engine.Instantiate(tmpl));
        for (GameObject* go : made) e.engine.Destroy(*go);
        made.clear();
        e.engine.Step(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * perFrame);
}
BENCHMARK(BM_CopyAndDestroyItem)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// Pooled items are switched off and on rather than destroyed.
void BM_SwitchSubtreesOffAndOn(benchmark::State& state) {
    Engine1 e;
    const int n = static_cast<int>(state.range(0));
    std::vector<GameObject*> items;
    for (int i = 0; i < n; ++i) {
        auto& go = e.engine.CreateObject("Item");
        go.AddComponent<Spinner>();
        for (int k = 0; k < 3; ++k) e.engine.CreateObject("Part", &go.transform()).AddComponent<Idle>();
        items.push_back(&go);
    }
    const auto frame = [&] {
        for (GameObject* go : items) go->SetActive(false);
        for (GameObject* go : items) go->SetActive(true);
        e.engine.Step(1.0f / 60);
    };
    // Warm once a physics step has run: until then the hooks an object leaves at their defaults
    // are still on the step's list, which grows with every switch.
    for (int i = 0; i < 3; ++i) frame();
    const long before = bench::Allocations();
    for (auto _ : state) frame();
    bench::CountAllocationsPerFrame(state, before);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SwitchSubtreesOffAndOn)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void PrintGoals(const bench::Results& results) {
    for (const long n : {1000L, 10000L}) {
        const std::string size = "/" + std::to_string(n);
        const double hooks = results.Time("BM_FrameOfUpdateHooks" + size),
                     plain = results.Time("BM_VirtualLoop" + size);
        bench::Goal("hooks_vs_virtual_loop" + size, hooks > 0 && plain > 0 ? hooks / plain : 0, kHooksLimit);
    }
    bench::AllocationGoals(results);
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, PrintGoals); }
