// One frame of a checkout at work: a full line of customers buying from a counter that is kept
// topped up, every sale throwing bills onto the cash pile, and a body tagged "Player" standing on
// the pile so that the bills keep being collected and their coins keep flying to the counter. The
// floor is the same scene standing still (customers waiting, nothing on the counter, the pile not
// collectable); the ratio is busy over still. Heap allocations per busy frame are counted once the
// pools are warm.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_support.h"
#include "foundation/pooling/pool_shortcuts.h"
#include "levels/game_kinds.h"
#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/level/kinds.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/physics/physics.h"
#include "shop/cash_stack.h"
#include "shop/checkout.h"
#include "shop/coin_ui.h"
#include "shop/customer.h"
#include "shop/customer_line.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

struct Shop {
    std::unique_ptr<Engine> engine;
    Checkout* checkout = nullptr;
    Clothing* shirt = nullptr;
    int sold = 0;

    explicit Shop(bool busy) {
        EngineSettings settings;
        settings.persistentDataPath = "/tmp/threadworks-shop-bench";
        engine = std::make_unique<Engine>(settings);
        Engine& e = *engine;
        e.CreateObject("Ground").AddComponent<NavMeshSurface>().size = {40, 0, 40};
        GameObject& camera = e.CreateObject("Main Camera");
        camera.tag = "MainCamera";
        camera.transform().SetPosition({0, 12, -8});
        camera.transform().SetRotation(Quaternion::Euler(50, 0, 0));
        camera.AddComponent<Camera>();

        level::Kinds& kinds = Levels::GameKinds(e);
        shirt = &kinds.SharedTemplate<Clothing>("Tshirt");
        auto& lineTemplate = *kinds.MakeTemplate("CustomerLine").GetComponent<CustomerLine>();
        lineTemplate.LineLength = 6;
        lineTemplate.CustomerSpawnDelay = 0.2f;
        auto& pileTemplate = *kinds.MakeTemplate("CashStack").GetComponent<CashStack>();
        pileTemplate.CashCollectDelay = 0.5f;
        pileTemplate.Collectable = busy;
        auto& checkoutTemplate = *kinds.MakeTemplate("Checkout").GetComponent<Checkout>();
        checkoutTemplate.CheckoutDelay = 0.1f;
        checkoutTemplate.CashAmount = 3;
        checkoutTemplate.CustomerLine = &e.Instantiate(lineTemplate, Vector3(0, 0, 5), Quaternion::identity());
        CashStack& pile = e.Instantiate(pileTemplate, Vector3(4, 0, 0), Quaternion::identity());
        checkoutTemplate.CashStack = &pile;
        checkout = &e.Instantiate(checkoutTemplate, Vector3(0, 0, 4), Quaternion::identity());
        CoinUI& counter = *e.Instantiate(kinds.MakeTemplate("CoinUI")).GetComponent<CoinUI>();
        // Filled ahead as a level fills its pools, beyond the most this scene has out at once
        // (about 12 shirts, 10 customers, 9 bills and 9 coins).
        Pooling::PoolManager<Clothing>::PreSpawn("Tshirt", shirt, 16);
        Pooling::PoolManager<Customer>::PreSpawn(Customer::kPoolName, lineTemplate.CustomerTemplate.get(), 16);
        Pooling::PoolManager<Cash>::PreSpawn(Cash::kPoolName, pile.CashTemplate.get(), 16);
        Pooling::PoolManager<Image>::PreSpawn(CoinUI::kCoinPoolName, counter.CoinImage.get(), 16);

        // Someone standing on the pile.
        GameObject& stander = e.CreateObject("Stander");
        stander.tag = "Player";
        stander.transform().SetPosition({4.3f, 0, 0.35f});
        auto& body = stander.AddComponent<Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        stander.AddComponent<CapsuleCollider>().center = {0, 1, 0};
        this->busy = busy;
    }

    void Frame() {
        if (busy)
            while (static_cast<int>(checkout->ClothList.size()) < checkout->ClothLimit)
                checkout->ClothList.emplace_back(Pooling::PoolShortcuts::Retrieve(shirt, "Tshirt", Vector3(0, 1, 4)));
        engine->Step(kFrame);
    }

    bool busy = false;
};

void RunShop(benchmark::State& state, bool busy) {
    Shop shop(busy);
    for (int i = 0; i < 60 * 20; ++i) shop.Frame();  // the line full, pools and tweens warm
    const float before = shop.engine->store().GetFloat("TotalCoin", 0);
    const long allocations = bench::Allocations();
    for (auto _ : state) shop.Frame();
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(bench::Allocations() - allocations) / frames;
    state.counters["coins_per_frame"] = static_cast<double>(shop.engine->store().GetFloat("TotalCoin", 0) - before) /
                                        shop.checkout->CashStack->CashValue / frames;
}

void BM_CheckoutBusy(benchmark::State& state) { RunShop(state, true); }
void BM_CheckoutStill(benchmark::State& state) { RunShop(state, false); }

BENCHMARK(BM_CheckoutBusy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckoutStill)->Unit(benchmark::kMicrosecond);

void Goals(const bench::Results& results) {
    const double busy = results.Time("BM_CheckoutBusy"), still = results.Time("BM_CheckoutStill");
    if (busy > 0 && still > 0) bench::Goal("checkout_busy_vs_still", busy / still, 10);
    bench::Goal("allocations_per_frame/checkout_busy", results.Counter("BM_CheckoutBusy", "allocs_per_frame"), 0);
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, Goals); }
