// Stepping many running float tweens (OutQuad, 1/60 s steps): this engine against the tweeny
// library doing the same work, and against a hand-written loop over flat arrays (the floor).
// A last benchmark counts heap allocations per frame of a warm pool under churn. At the end the
// ratios tweeny / ours and ours / floor are printed per size.

#include <benchmark/benchmark.h>

// tweeny needs these before its own header on GCC 12.
#include <tweeny/tweeny.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/core/engine.h"
#include "platform/tween/shortcuts.h"
#include "platform/tween/tweens.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kDuration = 1e6f;  // seconds: long enough that no tween ends while measured

std::unique_ptr<engine::Engine> MakeEngine() {
    engine::EngineSettings settings;
    settings.persistentDataPath = "/tmp/threadworks-tween-bench";
    return std::make_unique<engine::Engine>(settings);
}

float StartOf(std::size_t i) { return static_cast<float>(i % 97); }

// Steps n running tweens of our engine, each made by `make(value)` on its own float.
template <class Make>
void StepOurs(benchmark::State& state, Make make) {
    const auto n = static_cast<std::size_t>(state.range(0));
    auto engine = MakeEngine();
    engine::Tweens& tweens = engine::Tweens::Instance();
    std::vector<float> values(n);
    for (std::size_t i = 0; i < n; ++i) {
        values[i] = StartOf(i);
        make(values[i]);
    }
    tweens.Advance(engine::UpdateType::Normal, kStep);  // the start
    for (auto _ : state) {
        tweens.Advance(engine::UpdateType::Normal, kStep);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

void BM_Ours(benchmark::State& state) {
    // OutQuad: the default.
    StepOurs(state, [](float& value) { engine::Tweens::To(value, value + 100, kDuration); });
}

void BM_OursThroughSetters(benchmark::State& state) {
    StepOurs(state, [](float& value) {
        float* v = &value;
        engine::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, value + 100, kDuration);
    });
}

void BM_Tweeny(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(n);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        values[i] = StartOf(i);
        // tweeny counts integer ticks and steps by fractions of the whole tween.
        tweens.push_back(tweeny::from(values[i]).to(values[i] + 100).during(60000).via(tweeny::easing::quadraticOut));
    }
    const float fraction = kStep / kDuration;
    for (auto _ : state) {
        for (std::size_t i = 0; i < n; ++i) values[i] = tweens[i].step(fraction);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

void BM_Floor(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(n), start(n), change(n), elapsed(n, 0), invDuration(n, 1 / kDuration);
    for (std::size_t i = 0; i < n; ++i) {
        values[i] = start[i] = StartOf(i);
        change[i] = 100;
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < n; ++i) {
            elapsed[i] += kStep;
            const float t = std::min(elapsed[i] * invDuration[i], 1.0f);
            values[i] = start[i] + change[i] * (t * (2 - t));
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

// A frame of the carried-stack kind: every item's two short moves (on the physics step) are
// replaced by new ones, some scale pops end with a small callback. Once the pool is warm the tween
// engine must not touch the heap. Only the tween engine's work is counted: the frame loop around
// it is not under test here.
void BM_ChurnAllocations(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    auto engine = MakeEngine();
    engine::Tweens& tweens = engine::Tweens::Instance();
    std::vector<engine::Transform*> transforms;
    for (int i = 0; i < items; ++i) transforms.push_back(&engine->CreateObject("Item").transform());
    int completions = 0;
    auto frame = [&] {
        for (engine::Transform* t : transforms) {
            engine::Tweens::Kill(*t);
            engine::DOMoveX(*t, 1, 0.1f).SetUpdate(engine::UpdateType::Fixed);
            engine::DOMoveZ(*t, 1, 0.1f).SetUpdate(engine::UpdateType::Fixed);
        }
        for (int i = 0; i < items; i += 10)
            engine::DOScale(*transforms[static_cast<std::size_t>(i)], 1.1f, 0.05f).OnComplete([&completions] {
                ++completions;
            });
        tweens.Advance(engine::UpdateType::Fixed, kStep);
        tweens.Advance(engine::UpdateType::Normal, kStep);
    };
    for (int i = 0; i < 30; ++i) frame();  // warm up
    const long before = bench::Allocations();
    for (auto _ : state) frame();
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(completions);
}

BENCHMARK(BM_Ours)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_OursThroughSetters)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_Tweeny)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_Floor)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_ChurnAllocations)->Arg(100);

void PrintRatios(const bench::Results& results) {
    for (const long n : {1000L, 10000L, 100000L}) {
        const std::string size = "/" + std::to_string(n);
        const double ours = results.Time("BM_Ours" + size), floor = results.Time("BM_Floor" + size);
        const double tweeny = results.Time("BM_Tweeny" + size), setters = results.Time("BM_OursThroughSetters" + size);
        if (ours > 0 && floor > 0) bench::Goal("tween_float_vs_floor" + size, ours / floor, 1.5);
        if (ours > 0 && tweeny > 0) bench::Goal("tween_float_vs_tweeny" + size, tweeny / ours, 3, false);
        if (setters > 0 && floor > 0) std::printf("setters / floor at %ld: %.2f\n", n, setters / floor);
    }
    bench::Goal("allocations_per_frame/tween_churn", results.Counter("BM_ChurnAllocations/100", "allocs_per_frame"), 0);
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, PrintRatios); }
