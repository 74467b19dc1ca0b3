// The engine core under game-like loads: a frame of many per-frame hooks, a physics step of
// many step hooks, the copy-and-destroy churn of pooled items, and switching subtrees on and off.

#include <benchmark/benchmark.h>

#include <vector>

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

void BM_FrameOfUpdateHooks(benchmark::State& state) {
    Engine1 e;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& go = e.engine.CreateObject("S");
        go.AddComponent<Spinner>();
        go.AddComponent<Idle>();
    }
    e.engine.Step(1.0f / 60);
    for (auto _ : state) e.engine.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameOfUpdateHooks)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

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
    for (auto _ : state) e.engine.Step(step);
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
    for (auto _ : state) {
        for (GameObject* go : items) go->SetActive(false);
        for (GameObject* go : items) go->SetActive(true);
        e.engine.Step(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SwitchSubtreesOffAndOn)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
