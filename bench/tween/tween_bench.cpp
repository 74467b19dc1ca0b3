// Stepping many running tweens (OutQuad, 1/60 s steps), side by side with the tweeny library
// doing the same work and with a floor: a flat loop that eases and writes the same values the same
// way with nothing else around it.
//   - plain float tweens; the floor reads 32-byte records (the size of the engine's per-step
//     record) and writes through each record's pointer;
//   - transform tweens as the shortcuts make them (move, local move, scale, rotate, in turn); the
//     floor and tweeny write the same transforms through the same transform calls;
//   - a frame of the carried-stack kind, where items leave and join stacks: their tweens are
//     killed by target and replaced, at two sizes, to show what a frame costs per item.
// The stepping scenes and the stack frame count their heap allocations per frame once warm.

#include <benchmark/benchmark.h>

// tweeny needs these before its own header on GCC 12.
#include <tweeny/tweeny.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/tween/shortcuts.h"
#include "platform/tween/tweens.h"

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

constexpr float kStep = 1.0f / 60.0f;
constexpr float kDuration = 1e6f;  // seconds: long enough that no tween ends while measured
constexpr std::uint16_t kTweenyTicks = 60000;

std::unique_ptr<engine::Engine> MakeEngine() {
    engine::EngineSettings settings;
    settings.persistentDataPath = "/tmp/threadworks-tween-bench";
    return std::make_unique<engine::Engine>(settings);
}

float StartOf(std::size_t i) { return static_cast<float>(i % 97); }

// --- Plain floats -----------------------------------------------------------------------------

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
    const long before = bench::Allocations();
    for (auto _ : state) {
        tweens.Advance(engine::UpdateType::Normal, kStep);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    bench::CountAllocationsPerFrame(state, before);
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
        tweens.push_back(
            tweeny::from(values[i]).to(values[i] + 100).during(kTweenyTicks).via(tweeny::easing::quadraticOut));
    }
    const float fraction = kStep / kDuration;
    for (auto _ : state) {
        for (std::size_t i = 0; i < n; ++i) values[i] = tweens[i].step(fraction);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

struct FloatRecord {
    float* value;
    float time;
    float inverse;  // 1 / duration
    float start;
    float change;
    float delay;  // unused here; the engine's record has as many fields to carry
    float duration;
};
static_assert(sizeof(FloatRecord) == 32);

void BM_Floor(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(n);
    std::vector<FloatRecord> records(n);
    for (std::size_t i = 0; i < n; ++i) {
        values[i] = StartOf(i);
        records[i] = {&values[i], 0, 1 / kDuration, values[i], 100, 0, kDuration};
    }
    for (auto _ : state) {
        for (FloatRecord& r : records) {
            r.time += kStep;
            const float t = std::min(r.time * r.inverse, 1.0f);
            *r.value = r.start + r.change * (t * (2 - t));
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

// --- Transforms -------------------------------------------------------------------------------

enum class Kind { Move, LocalMove, Scale, Rotate };
constexpr Kind kKinds[] = {Kind::Move, Kind::LocalMove, Kind::Scale, Kind::Rotate};
const char* NameOf(Kind kind) {
    switch (kind) {
        case Kind::Move:
            return "move";
        case Kind::LocalMove:
            return "local_move";
        case Kind::Scale:
            return "scale";
        case Kind::Rotate:
            return "rotate";
    }
    return "";
}
// Turns are about the vertical axis, as objects in the game turn.
Vector3 EndOf(Kind kind, std::size_t i) {
    const float f = StartOf(i);
    return kind == Kind::Rotate ? Vector3{0, 30 + f, 0} : Vector3{f + 10, 2, -f};
}

// The same transform calls the shortcuts make.
void Write(Transform& t, Kind kind, Vector3 v) {
    switch (kind) {
        case Kind::Move:
            t.SetPosition(v);
            break;
        case Kind::LocalMove:
            t.SetLocalPosition(v);
            break;
        case Kind::Scale:
            t.SetLocalScale(v);
            break;
        case Kind::Rotate:
            t.SetRotation(Quaternion::Euler(v));
            break;
    }
}

Vector3 Read(const Transform& t, Kind kind) {
    switch (kind) {
        case Kind::Move:
            return t.position();
        case Kind::LocalMove:
            return t.localPosition();
        case Kind::Scale:
            return t.localScale();
        case Kind::Rotate:
            return t.eulerAngles();
    }
    return {};
}

// n objects at the root, placed apart.
std::vector<Transform*> MakeObjects(engine::Engine& e, std::size_t n) {
    std::vector<Transform*> transforms;
    transforms.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        Transform& t = e.CreateObject("Item").transform();
        t.SetPosition({StartOf(i), 0, 0});
        transforms.push_back(&t);
    }
    return transforms;
}

void BM_OursTransforms(benchmark::State& state, Kind kind) {
    const auto n = static_cast<std::size_t>(state.range(0));
    auto engine = MakeEngine();
    engine::Tweens& tweens = engine::Tweens::Instance();
    const std::vector<Transform*> transforms = MakeObjects(*engine, n);
    for (std::size_t i = 0; i < n; ++i) {
        Transform& t = *transforms[i];
        switch (kind) {
            case Kind::Move:
                engine::DOMove(t, EndOf(kind, i), kDuration);
                break;
            case Kind::LocalMove:
                engine::DOLocalMove(t, EndOf(kind, i), kDuration);
                break;
            case Kind::Scale:
                engine::DOScale(t, EndOf(kind, i), kDuration);
                break;
            case Kind::Rotate:
                engine::DORotate(t, EndOf(kind, i), kDuration);
                break;
        }
    }
    tweens.Advance(engine::UpdateType::Normal, kStep);  // the start
    const long before = bench::Allocations();
    for (auto _ : state) {
        tweens.Advance(engine::UpdateType::Normal, kStep);
        benchmark::ClobberMemory();
    }
    bench::CountAllocationsPerFrame(state, before);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

void BM_TweenyTransforms(benchmark::State& state, Kind kind) {
    const auto n = static_cast<std::size_t>(state.range(0));
    auto engine = MakeEngine();
    const std::vector<Transform*> transforms = MakeObjects(*engine, n);
    std::vector<tweeny::tween<float, float, float>> tweens;
    tweens.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        Transform* t = transforms[i];
        const Vector3 from = Read(*t, kind), to = EndOf(kind, i);
        tweens.push_back(tweeny::from(from.x, from.y, from.z)
                             .to(to.x, to.y, to.z)
                             .during(kTweenyTicks)
                             .via(tweeny::easing::quadraticOut)
                             .onStep([t, kind](float x, float y, float z) {
                                 Write(*t, kind, {x, y, z});
                                 return false;
                             }));
    }
    const float fraction = kStep / kDuration;
    for (auto _ : state) {
        for (auto& tween : tweens) tween.step(fraction);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

struct TransformRecord {
    Transform* transform;
    float time;
    float inverse;
    Vector3 start, change;
};

void BM_FloorTransforms(benchmark::State& state, Kind kind) {
    const auto n = static_cast<std::size_t>(state.range(0));
    auto engine = MakeEngine();
    const std::vector<Transform*> transforms = MakeObjects(*engine, n);
    std::vector<TransformRecord> records(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 start = Read(*transforms[i], kind);
        records[i] = {transforms[i], 0, 1 / kDuration, start, EndOf(kind, i) - start};
    }
    const auto eased = [](TransformRecord& r) {
        r.time += kStep;
        const float t = std::min(r.time * r.inverse, 1.0f);
        return t * (2 - t);
    };
    for (auto _ : state) {
        if (kind == Kind::Rotate) {
            // A turn about the vertical axis from no rotation: one sine and cosine.
            for (TransformRecord& r : records) {
                const float half = (r.start.y + r.change.y * eased(r)) * (engine::Mathf::Deg2Rad * 0.5f);
                r.transform->SetRotation({0, std::sin(half), 0, std::cos(half)});
            }
        } else {
            for (TransformRecord& r : records) Write(*r.transform, kind, r.start + r.change * eased(r));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

// --- Stacks -----------------------------------------------------------------------------------

// A frame of the carried-stack kind: every item leaves its stack and joins another, so its two
// short moves (on the physics step) are killed by target and replaced, and the stack asks whether
// each item is still moving; some scale pops end with a small callback. Only the tween engine's
// work is timed: the frame loop around it is not under test here.
void BM_StackChurn(benchmark::State& state) {
    const auto items = static_cast<std::size_t>(state.range(0));
    auto engine = MakeEngine();
    engine::Tweens& tweens = engine::Tweens::Instance();
    const std::vector<Transform*> transforms = MakeObjects(*engine, items);
    int completions = 0;
    int moving = 0;
    auto frame = [&] {
        for (Transform* t : transforms) {
            engine::Tweens::Kill(*t);
            engine::DOMoveX(*t, 1, 0.1f).SetUpdate(engine::UpdateType::Fixed);
            engine::DOMoveZ(*t, 1, 0.1f).SetUpdate(engine::UpdateType::Fixed);
        }
        for (std::size_t i = 0; i < items; i += 10)
            engine::DOScale(*transforms[i], 1.1f, 0.05f).OnComplete([&completions] { ++completions; });
        tweens.Advance(engine::UpdateType::Fixed, kStep);
        tweens.Advance(engine::UpdateType::Normal, kStep);
        for (Transform* t : transforms) moving += engine::Tweens::IsTweening(*t) ? 1 : 0;
    };
    for (int i = 0; i < 30; ++i) frame();  // warm up
    const long before = bench::Allocations();
    for (auto _ : state) frame();
    bench::CountAllocationsPerFrame(state, before);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * static_cast<std::int64_t>(items)));
    benchmark::DoNotOptimize(completions);
    benchmark::DoNotOptimize(moving);
}

constexpr long kSmallStacks = 100, kLargeStacks = 3000;

BENCHMARK(BM_Ours)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_OursThroughSetters)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_Tweeny)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_Floor)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_StackChurn)->Arg(kSmallStacks)->Arg(kLargeStacks)->Unit(benchmark::kMicrosecond);

void PrintGoals(const bench::Results& results) {
    for (const long n : {1000L, 10000L, 100000L}) {
        const std::string size = "/" + std::to_string(n);
        const auto ratio = [&](const std::string& over, const std::string& under) {
            const double a = results.Time(over + size), b = results.Time(under + size);
            return a > 0 && b > 0 ? a / b : 0.0;
        };
        bench::Goal("tween_float_vs_floor" + size, ratio("BM_Ours", "BM_Floor"), 1.5);
        bench::Goal("tween_float_vs_tweeny" + size, ratio("BM_Tweeny", "BM_Ours"), 3, false);
        for (const Kind kind : kKinds) {
            const std::string of = std::string("/") + NameOf(kind);
            bench::Goal("tween_transform_vs_floor" + of + size,
                        ratio("BM_OursTransforms" + of, "BM_FloorTransforms" + of), 2);
            bench::Goal("tween_transform_vs_tweeny" + of + size,
                        ratio("BM_TweenyTransforms" + of, "BM_OursTransforms" + of), 3, false);
        }
    }
    // Cost per item of the large frame over that of the small one.
    const double small = results.Time("BM_StackChurn/" + std::to_string(kSmallStacks));
    const double large = results.Time("BM_StackChurn/" + std::to_string(kLargeStacks));
    bench::Goal("kill_by_target_growth", small > 0 && large > 0 ? (large / kLargeStacks) / (small / kSmallStacks) : 0,
                1.5);
    bench::AllocationGoals(results);
}

}  // namespace

int main(int argc, char** argv) {
    using Scene = void (*)(benchmark::State&, Kind);
    struct Named {
        const char* name;
        Scene run;
    };
    for (const Kind kind : kKinds)
        for (const Named& scene :
             {Named{"BM_OursTransforms/", BM_OursTransforms}, Named{"BM_TweenyTransforms/", BM_TweenyTransforms},
              Named{"BM_FloorTransforms/", BM_FloorTransforms}})
            benchmark::RegisterBenchmark((scene.name + std::string(NameOf(kind))).c_str(), scene.run, kind)
                ->Arg(1000)
                ->Arg(10000)
                ->Arg(100000);
    return bench::RunBenchmarks(argc, argv, PrintGoals);
}
