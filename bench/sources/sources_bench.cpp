// One frame of a pasture with 20 wandering sheep, each followed by a harvesting zone that shears
// it (wool thrown, flown, picked up again), beside the same pasture whose zones the sheep ignore
// (a tag they do not answer to) and the pasture with its sheep only wandering: the shearing's
// share of the frame, and its heap allocations per frame.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench_support.h"
#include "levels/game_kinds.h"
#include "platform/core/engine.h"
#include "platform/level/kinds.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/physics/physics.h"
#include "sources/sheep.h"
#include "sources/sheep_field.h"
#include "sources/wool.h"

namespace {

using namespace engine;

constexpr float kFrame = 0.02f;  // one physics step per frame
constexpr int kSheep = 20;

// Stands in for the player's pickup: a landed wool item is taken off the ground at once.
class PickedOnLanding : public Component {
protected:
    void Awake() override { _pickup = GetComponent<Wool>()->TriggerCollider; }
    void Update() override {
        if (_pickup->enabled()) gameObject().SetActive(false);
    }

private:
    Handle<Collider> _pickup;
};

struct Pasture {
    enum class Zones { None, Ignored, Shearing };

    explicit Pasture(Zones zones) : engine(Settings()) {
        engine.CreateObject("Ground").AddComponent<NavMeshSurface>().size = {40, 0, 40};
        SheepField& field = *Levels::GameKinds(engine).MakeTemplate("SheepField").GetComponent<SheepField>();
        Sheep& sheep = *field.SheepTemplate;
        sheep.WoolTemplate->gameObject().AddComponent<PickedOnLanding>();
        sheep.HitAmount = 1;
        sheep.CropDelay = 0.25f;
        sheep.RecoverDelay = 1;
        sheep.WoolSpawnAmount = 2;
        sheep.MoveDelayRange = {1, 3};
        field.GridSize = {20, 20};
        field.Spacing = 1;
        field.SheepAmount = kSheep;
        pasture = &engine.Instantiate(field, Vector3::zero(), Quaternion::identity());
        engine.RunFor(0.6f, kFrame);
        if (zones == Zones::None) return;
        for (int i = 0; i < kSheep; ++i) {
            GameObject& zone = engine.CreateObject("Collector");
            zone.tag = zones == Zones::Shearing ? "Collector" : "Untagged";
            auto& body = zone.AddComponent<Rigidbody>();
            body.isKinematic = true;
            body.useGravity = false;
            auto& collider = zone.AddComponent<SphereCollider>();
            collider.isTrigger = true;
            collider.radius = 0.8f;
            followers.push_back(&zone.transform());
        }
    }

    static EngineSettings Settings() {
        EngineSettings settings;
        settings.persistentDataPath = "/tmp/threadworks-sources-bench";
        return settings;
    }

    // Each zone keeps to its sheep, as the character does while it shears.
    void Frame() {
        for (std::size_t i = 0; i < followers.size(); ++i)
            followers[i]->SetPosition(pasture->SheepList[i]->transform().position());
        engine.Step(kFrame);
    }

    Engine engine;
    SheepField* pasture = nullptr;
    std::vector<Transform*> followers;
};

void RunPasture(benchmark::State& state, Pasture::Zones zones) {
    Pasture pasture(zones);
    // Warm: pools, tween slots, paths and contact lists in use. The contacts of wandering sheep
    // and flying wool reach their most only after some minutes of play (the scene is the same in
    // every run): five minutes here.
    for (int i = 0; i < 15000; ++i) pasture.Frame();
    const long before = bench::Allocations();
    for (auto _ : state) pasture.Frame();
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}

void BM_PastureSheared(benchmark::State& state) { RunPasture(state, Pasture::Zones::Shearing); }
void BM_PastureZonesIgnored(benchmark::State& state) { RunPasture(state, Pasture::Zones::Ignored); }
void BM_PastureWandering(benchmark::State& state) { RunPasture(state, Pasture::Zones::None); }

BENCHMARK(BM_PastureSheared)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PastureZonesIgnored)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PastureWandering)->Unit(benchmark::kMicrosecond);

void Goals(const bench::Results& results) {
    const double sheared = results.Time("BM_PastureSheared"), ignored = results.Time("BM_PastureZonesIgnored");
    const double wandering = results.Time("BM_PastureWandering");
    // The shearing itself (hits, shakes, some 3 wool items thrown, flown and picked up a frame,
    // regrowth) against the same contacts unanswered; measured at 2.2 to 2.9 on a shared machine.
    if (sheared > 0 && ignored > 0) bench::Goal("pasture_sheared_vs_zones_ignored", sheared / ignored, 3);
    if (sheared > 0 && wandering > 0) std::printf("sheared / wandering only: %.2f\n", sheared / wandering);
    bench::Goal("allocations_per_frame/pasture_sheared", results.Counter("BM_PastureSheared", "allocs_per_frame"), 0);
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, Goals); }
