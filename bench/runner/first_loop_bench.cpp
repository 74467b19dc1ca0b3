// One frame of a level played by the autopilot, once play has warmed it up: the level first-loop
// after three minutes, and level 1 in its busiest stretch (the tutorial done: every machine, checkout
// and hired worker running; the autopilot keeps out of the finish zone so that it stays there).
// Beside the whole frame of first-loop, on the same warm level, the navigation crowd step and the
// physics contact pass alone, so that the share of the game logic shows. Heap allocations per
// frame are counted (the goal is none) and printed. The levels fill their pools at load; three
// minutes of play let the other lists the play uses (contacts, tweens, paths) reach the most they
// hold.
//
// Level 1 is the built-in "level-1" when the program has it, else the whole level in small of the
// runner's tests.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "autopilot/autopilot.h"
#include "bench_support.h"
#include "levels/app_scenes.h"
#include "platform/core/engine.h"
#include "platform/core/key_value_store.h"
#include "platform/core/log.h"
#include "platform/level/level.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics_world.h"
#include "shop/checkout.h"
#include "tutorial/tutorial.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 60 * 60 * 3;            // three minutes of play
constexpr int kMostLevelWarmUpFrames = 60 * 60 * 40;  // level 1's busiest stretch comes before this

struct PlayedLevel {
    engine::LogCapture
        log;  // the game's log lines are not the benchmark's output; cleared each frame, as the runner does
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<Autopilot::Autopilot> pilot;

    PlayedLevel(const Levels::AppScenes& scenes, Autopilot::Options options) {
        const auto folder = std::filesystem::temp_directory_path() / "threadworks-runner-bench";
        std::filesystem::remove_all(folder);  // a new player every time
        engine::EngineSettings settings;
        settings.persistentDataPath = folder.string();
        settings.randomSeed = 1;
        engine = std::make_unique<engine::Engine>(settings);
        if (auto error = Levels::RegisterAppScenes(*engine, scenes))
            std::fprintf(stderr, "runner bench: %s\n", error->What().c_str());
        pilot = std::make_unique<Autopilot::Autopilot>(*engine, options);
        engine->LoadScene("Main");
    }
    void Frame() {
        pilot->Act();
        engine->Step(kFrame);
        log.Clear();
    }
};

std::unique_ptr<PlayedLevel> FirstLoop() {
    auto loop =
        std::make_unique<PlayedLevel>(Levels::AppScenes{.levels = {"first-loop"}, .files = {}}, Autopilot::Options{});
    for (int i = 0; i < kWarmUpFrames; ++i) loop->Frame();
    return loop;
}

// Level 1 once the tutorial is over, and three minutes later, when the last hires are at work.
std::unique_ptr<PlayedLevel> LevelOneBusiest() {
    Levels::AppScenes scenes;
    if (Levels::BuiltInLevel("level-1")) {
        scenes.levels = {"level-1"};
    } else {
        engine::level::SourceResult read = engine::level::ReadSource(THREADWORKS_SMALL_LEVEL);
        if (read.error) {
            std::fprintf(stderr, "runner bench: %s\n", read.error->What().c_str());
            return nullptr;
        }
        scenes.levels = {read.source->name};
        scenes.files.push_back(std::move(*read.source));
    }
    auto level = std::make_unique<PlayedLevel>(scenes, Autopilot::Options{.finish = false});
    int frames = 0;
    while (frames < kMostLevelWarmUpFrames &&
           level->engine->store().GetInt(Tutorial::kStepKey, 0) < Tutorial::kStepCount) {
        level->Frame();
        ++frames;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) level->Frame();
    return level;
}

long long Sold() {
    long long sold = 0;
    for (std::size_t i = 0; i < 4; ++i) sold += Checkout::Sold[i];
    return sold;
}

void MeasureFrames(benchmark::State& state, PlayedLevel& level) {
    const long long soldBefore = Sold();
    const long allocations = bench::Allocations();
    for (auto _ : state) level.Frame();
    bench::CountAllocationsPerFrame(state, allocations);
    const double frames = static_cast<double>(state.iterations());
    state.counters["sold_per_minute"] = static_cast<double>(Sold() - soldBefore) / frames * 3600;
}

void BM_FirstLoopFrame(benchmark::State& state) { MeasureFrames(state, *FirstLoop()); }

void BM_LevelOneBusiestFrame(benchmark::State& state) {
    const auto level = LevelOneBusiest();
    if (!level) {
        state.SkipWithError("level 1 cannot be played");
        return;
    }
    MeasureFrames(state, *level);
}

void BM_FirstLoopCrowdStep(benchmark::State& state) {
    const auto loop = FirstLoop();
    engine::Navigation& navigation = loop->engine->Service<engine::Navigation>();
    for (auto _ : state) navigation.Run(engine::FrameStage::PerFrame);
}

void BM_FirstLoopContactPass(benchmark::State& state) {
    const auto loop = FirstLoop();
    engine::PhysicsWorld& physics = loop->engine->Service<engine::PhysicsWorld>();
    for (auto _ : state) physics.ContactPass();
}

BENCHMARK(BM_FirstLoopFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelOneBusiestFrame)->Unit(benchmark::kMicrosecond);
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
    if (const double busiest = results.Time("BM_LevelOneBusiestFrame"); busiest > 0 && frame > 0)
        std::printf("level 1 busiest frame %.1f us, %.1f times a first-loop frame; %.0f game seconds per wall second\n",
                    busiest / 1000, busiest / frame, 1e9 / 60.0 / busiest);
    bench::AllocationGoals(results);
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, Goals); }
