// The contact pass over a level-like scene (items and zones lying about, walkers with trigger
// zones moving among them every step, listeners on the walkers and on some zones, walls and a
// floor) at 1,000 and 10,000 colliders, with the
// all-pairs reference at the small size; and the broadphase alone on the same kind of scene
// against a reference sort-and-sweep that keeps the previous step's order. Every run counts its
// heap allocations per step once warm, and every run is timed alike, by the thread's CPU clock, so
// that the ratios hold on a shared core.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "platform/core/engine.h"
#include "platform/physics/broadphase.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/trigger_listener.h"

namespace {

using namespace engine;

constexpr float kStep = 0.02f;        // seconds per physics step
constexpr float kWalkerSpeed = 1.5f;  // m/s
constexpr float kSpacing = 2.5f;      // metres per collider along each side: the same density at every size
constexpr float kWalkerShare = 0.1f;  // of the colliders
constexpr float kItemShare = 0.7f;    // then items and zones; the rest are walls and machines

float SideOf(int colliders) { return std::sqrt(static_cast<float>(colliders)) * kSpacing; }

// Counts what it hears, as the game's zones and walkers keep an account of who is inside.
class Listener : public Component, public TriggerListener {
public:
    int inside = 0;
    long stays = 0;

private:
    void OnTriggerEnter(Collider&) override { ++inside; }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider&) override { --inside; }
};

// Walks straight on and turns back at the scene's edge.
struct Walker {
    Transform* transform;
    Vector3 velocity;
};

struct Level {
    std::vector<Walker> walkers;
    float half = 0;

    void Walk() {
        for (Walker& w : walkers) {
            Vector3 p = w.transform->position() + w.velocity * kStep;
            if (std::fabs(p.x) > half) w.velocity.x = -w.velocity.x;
            if (std::fabs(p.z) > half) w.velocity.z = -w.velocity.z;
            p.x = std::clamp(p.x, -half, half);
            p.z = std::clamp(p.z, -half, half);
            w.transform->SetPosition(p);
        }
    }
};

Level BuildScene(Engine& e, int colliders) {
    std::mt19937 rng(42);
    Level level;
    const float side = SideOf(colliders);
    level.half = side / 2;
    std::uniform_real_distribution<float> place(-side / 2, side / 2), unit(0, 1), turn(0, 6.2832f);
    auto& floor = e.CreateObject("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {side, 1, side};
    for (int i = 1; i < colliders; ++i) {
        auto& go = e.CreateObject("C");
        go.transform().SetPosition({place(rng), unit(rng), place(rng)});
        const float kind = unit(rng);
        if (kind < kWalkerShare) {  // a walker with its trigger zone
            go.AddComponent<Rigidbody>().isKinematic = true;
            auto& zone = go.AddComponent<SphereCollider>();
            zone.radius = 0.75f;
            zone.isTrigger = true;
            go.AddComponent<Listener>();
            const float heading = turn(rng);
            level.walkers.push_back({&go.transform(), Vector3{std::cos(heading), 0, std::sin(heading)} * kWalkerSpeed});
        } else if (kind < kWalkerShare + kItemShare) {  // an item or a zone
            auto& box = go.AddComponent<BoxCollider>();
            box.size = Vector3::one() * (0.3f + unit(rng) * 1.5f);
            box.isTrigger = true;
            if (unit(rng) < 0.2f) go.AddComponent<Listener>();  // a zone the game listens to
        } else {                                                // a wall piece or a machine
            go.transform().SetRotation(Quaternion::Euler(0, unit(rng) * 90, 0));
            go.AddComponent<BoxCollider>().size = {2, 1, 0.5f};
        }
    }
    return level;
}

EngineSettings BenchSettings() {
    EngineSettings settings;
    settings.persistentDataPath = "/tmp/threadworks-bench-physics";
    return settings;
}

// Runs `step` `warmSteps` times (buffers grown, contacts known), then times it, counting the heap
// allocations of the timed steps alone.
template <class Step>
void TimeSteps(benchmark::State& state, int warmSteps, Step&& step) {
    for (int warm = 0; warm < warmSteps; ++warm) step();
    long allocations = 0;
    for (auto _ : state) {
        const long before = bench::Allocations();
        const double start = bench::ThreadSeconds();
        step();
        state.SetIterationTime(bench::ThreadSeconds() - start);
        allocations += bench::Allocations() - before;
    }
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void ContactPass(benchmark::State& state, bool allPairs) {
    const int colliders = static_cast<int>(state.range(0));
    Engine e(BenchSettings());
    Level level = BuildScene(e, colliders);
    auto& world = e.Service<PhysicsWorld>();
    world.useAllPairs = allPairs;
    TimeSteps(state, 300, [&] {
        level.Walk();
        world.ContactPass();
    });
    state.counters["contacts"] = static_cast<double>(world.contactCount());
}

BENCHMARK_CAPTURE(ContactPass, moving, false)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ContactPass, all_pairs, true)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- The broadphase alone ----------------------------------------------------------------------

// The boxes of the same kind of scene, without the engine: static items and walls, and walkers
// whose boxes move every step. A pair is wanted when one side is a trigger and one side moves.
struct Boxes {
    std::vector<detail::Aabb> boxes;
    std::vector<Vector3> velocity;  // zero for static boxes
    std::vector<unsigned char> trigger, moving;
    float half = 0;

    explicit Boxes(int count) {
        std::mt19937 rng(42);
        const float side = SideOf(count);
        half = side / 2;
        std::uniform_real_distribution<float> place(-half, half), unit(0, 1), turn(0, 6.2832f);
        auto add = [this](Vector3 center, Vector3 extents, bool isTrigger, Vector3 v) {
            boxes.push_back({center - extents, center + extents});
            trigger.push_back(isTrigger);
            moving.push_back(v.sqrMagnitude() > 0);
            velocity.push_back(v);
        };
        add({0, -0.5f, 0}, {half, 0.5f, half}, false, {});
        for (int i = 1; i < count; ++i) {
            const Vector3 at{place(rng), unit(rng), place(rng)};
            const float kind = unit(rng);
            if (kind < kWalkerShare) {
                const float heading = turn(rng);
                add(at, Vector3::one() * 0.75f, true, Vector3{std::cos(heading), 0, std::sin(heading)} * kWalkerSpeed);
            } else if (kind < kWalkerShare + kItemShare) {
                add(at, Vector3::one() * (0.15f + unit(rng) * 0.75f), true, {});
            } else {
                const float a = unit(rng) * 1.5708f;  // the box around a 2 x 0.5 wall turned about y
                add(at, {std::cos(a) + 0.25f * std::sin(a), 0.5f, std::sin(a) + 0.25f * std::cos(a)}, false, {});
            }
        }
    }

    void Move() {
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (!moving[i]) continue;
            detail::Aabb& b = boxes[i];
            Vector3 d = velocity[i] * kStep;
            const Vector3 c = (b.lo + b.hi) * 0.5f + d;
            if (std::fabs(c.x) > half) velocity[i].x = -velocity[i].x, d.x = -d.x;
            if (std::fabs(c.z) > half) velocity[i].z = -velocity[i].z, d.z = -d.z;
            b = {b.lo + d, b.hi + d};
        }
    }
    bool Wanted(std::uint32_t a, std::uint32_t b) const {
        return (trigger[a] || trigger[b]) && (moving[a] || moving[b]);
    }
};

// The reference: every box sorted along x in the previous step's order (an insertion sort), then
// one sweep that tests each box against those that start before it ends. Like for like with the
// broadphase: the same boxes, the same filter, the same pairs, timed alike.
class SortAndSweep {
public:
    explicit SortAndSweep(const std::vector<detail::Aabb>& boxes) {
        for (std::uint32_t i = 0; i < boxes.size(); ++i) _order.push_back({boxes[i].lo.x, boxes[i].hi.x, i});
        std::sort(_order.begin(), _order.end(), [](const Span& a, const Span& b) { return a.lo < b.lo; });
    }

    template <class Wanted, class F>
    void ForEachPair(const std::vector<detail::Aabb>& boxes, Wanted&& wanted, F&& f) {
        for (Span& s : _order) s = {boxes[s.box].lo.x, boxes[s.box].hi.x, s.box};
        for (std::size_t i = 1; i < _order.size(); ++i) {
            const Span s = _order[i];
            std::size_t j = i;
            for (; j > 0 && _order[j - 1].lo > s.lo; --j) _order[j] = _order[j - 1];
            _order[j] = s;
        }
        for (std::size_t i = 0; i < _order.size(); ++i) {
            const Span& a = _order[i];
            const detail::Aabb& boxA = boxes[a.box];
            for (std::size_t j = i + 1; j < _order.size() && _order[j].lo <= a.hi; ++j) {
                const std::uint32_t b = _order[j].box;
                if (!boxA.Intersects(boxes[b]) || !wanted(a.box, b)) continue;
                f(a.box, b);
            }
        }
    }

private:
    struct Span {
        float lo, hi;
        std::uint32_t box;
    };
    std::vector<Span> _order;
};

void Broadphase(benchmark::State& state) {
    Boxes scene(static_cast<int>(state.range(0)));
    detail::Broadphase broadphase;
    std::size_t pairs = 0;
    auto step = [&] {
        scene.Move();
        broadphase.Clear();
        for (std::uint32_t i = 0; i < scene.boxes.size(); ++i) broadphase.Add(scene.boxes[i], !scene.moving[i], i);
        broadphase.Build();
        pairs = 0;
        broadphase.ForEachPair([&](std::uint32_t a, std::uint32_t b) { return scene.Wanted(a, b); },
                               [&](std::uint32_t, std::uint32_t) { ++pairs; });
    };
    TimeSteps(state, 50, step);
    state.counters["pairs"] = static_cast<double>(pairs);
}

void Sweep(benchmark::State& state) {
    Boxes scene(static_cast<int>(state.range(0)));
    SortAndSweep sweep(scene.boxes);
    std::size_t pairs = 0;
    auto step = [&] {
        scene.Move();
        pairs = 0;
        sweep.ForEachPair(
            scene.boxes, [&](std::uint32_t a, std::uint32_t b) { return scene.Wanted(a, b); },
            [&](std::uint32_t, std::uint32_t) { ++pairs; });
    };
    TimeSteps(state, 50, step);
    state.counters["pairs"] = static_cast<double>(pairs);
}

BENCHMARK(Broadphase)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Sweep)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void Goals(const bench::Results& results) {
    const double small = results.Time("ContactPass/moving/1000"), large = results.Time("ContactPass/moving/10000");
    bench::Goal("contact_growth", small > 0 ? large / small : 0, 12);
    // The worse of the two sizes.
    double worst = 0;
    for (const char* size : {"1000", "10000"}) {
        const double ours = results.Time(std::string("Broadphase/") + size);
        const double sweep = results.Time(std::string("Sweep/") + size);
        if (ours > 0 && sweep > 0) worst = std::max(worst, ours / sweep);
    }
    bench::Goal("broadphase_vs_sweep", worst, 1.5);
    const std::pair<const char*, const char*> scenes[] = {{"ContactPass/moving/1000", "contact_pass_1000"},
                                                          {"ContactPass/moving/10000", "contact_pass_10000"},
                                                          {"Broadphase/10000", "broadphase_10000"}};
    for (const auto& [run, scene] : scenes) {
        if (results.Time(run) <= 0) continue;
        bench::Goal(std::string("allocations_per_frame/") + scene, results.Counter(run, "allocs_per_step"), 0);
    }
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, Goals); }
