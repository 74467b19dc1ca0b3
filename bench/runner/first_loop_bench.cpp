// One frame of the level first-loop played by the autopilot, once a minute of play has warmed the
// pools up: the whole frame, and beside it on the same warm level the navigation crowd step and
// the physics contact pass alone, so that the share of the game logic shows. Heap allocations per
// frame are counted (the goal is none) and printed.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "autopilot/autopilot.h"
#include "bench_support.h"
#include "levels/app_scenes.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics_world.h"
#include "shop/checkout.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 60 * 60;

struct FirstLoop {
    engine::LogCapture log;  // the game's log lines are not the benchmark's output
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<Autopilot::Autopilot> pilot;

    FirstLoop() {
        const auto folder = std::filesystem::temp_directory_path() / "threadworks-first-loop-bench";
        std::filesystem::remove_all(folder);  // a new player every time
        engine::EngineSettings settings;
        settings.persistentDataPath = folder.string();
        settings.randomSeed = 1;
        engine = std::make_unique<engine::Engine>(settings);
        if (auto error = Levels::RegisterAppScenes(*engine, {.levels = {"first-loop"}, .files = {}}))
            std::fprintf(stderr, "first-loop: %s\n", error->What().c_str());
        pilot = std::make_unique<Autopilot::Autopilot>(*engine);
        engine->LoadScene("Main");
        for (int i = 0; i < kWarmUpFrames; ++i) Frame();
    }
    void Frame() {
        pilot->Act();
        engine->Step(kFrame);
    }
};

long long Sold() {
    long long sold = 0;
    for (std::size_t i = 0; i < 4; ++i) sold += Checkout::Sold[i];
    return sold;
}

void BM_FirstLoopFrame(benchmark::State& state) {
    FirstLoop loop;
    const long long soldBefore = Sold();
    const long allocations = bench::Allocations();
    for (auto _ : state) loop.Frame();
    bench::CountAllocationsPerFrame(state, allocations);
    const double frames = static_cast<double>(state.iterations());
    state.counters["sold_per_minute"] = static_cast<double>(Sold() - soldBefore) / frames * 3600;
}

void BM_FirstLoopCrowdStep(benchmark::State& state) {
    FirstLoop loop;
    engine::Navigation& navigation = loop.engine->Service<engine::Navigation>();
    for (auto _ : state) navigation.Run(engine::FrameStage::PerFrame);
}

void BM_FirstLoopContactPass(benchmark::State& state) {
    FirstLoop loop;
    engine::PhysicsWorld& physics = loop.engine->Service<engine::PhysicsWorld>();
    for (auto _ : state) physics.ContactPass();
}

BENCHMARK(BM_FirstLoopFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstLoopCrowdStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstLoopContactPass)->Unit(benchmark::kMicrosecond);

void Goals(const bench::Results& results) {
    const double frame = results.Time("BM_FirstLoopFrame");
    const double crowd = results.Time("BM_FirstLoopCrowdStep");
    // 50 physics steps a second at 60 frames a second: five contact passes in six frames.
    const double contacts = results.Time("BM_FirstLoopContactPass") * 50.0 / 60.0;
    if (frame > 0 && crowd > 0 && contacts > 0) {
        std::printf(
            "first-loop frame %.1f us: navigation crowd %.1f us (%.0f%%), contact passes %.1f us (%.0f%%), "
            "the rest (game logic, tweens, the autopilot) %.0f%%\n",
            frame / 1000, crowd / 1000, 100 * crowd / frame, contacts / 1000, 100 * contacts / frame,
            100 * (frame - crowd - contacts) / frame);
        bench::Goal("first_loop_frame_vs_crowd_and_contacts", frame / (crowd + contacts), 20);
    }
    bench::AllocationGoals(results);
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, Goals); }
