#include "platform/physics/broadphase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <utility>

#include "physics_fixture.h"

using namespace engine;

namespace {

using PairSet = std::set<std::pair<std::uint32_t, std::uint32_t>>;

PairSet Collect(const detail::Broadphase& grid, bool bruteForce) {
    PairSet out;
    auto all = [](std::uint32_t, std::uint32_t) { return true; };
    auto add = [&](std::uint32_t a, std::uint32_t b) {
        const bool fresh = out.insert({std::min(a, b), std::max(a, b)}).second;
        EXPECT_TRUE(fresh) << "pair " << a << "-" << b << " handed out twice";
    };
    if (bruteForce)
        grid.ForEachPairBruteForce(all, add);
    else
        grid.ForEachPair(all, add);
    return out;
}

// Random boxes of mixed sizes, with the awkward ones the grid must survive: floors that span
// thousands of cells, points, boxes far outside the grid's coordinate range, and broken boxes.
TEST(BroadphaseTest, FindsExactlyThePairsOfTheBruteForceSearch) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> place(-40, 40), size(0.05f, 3);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    for (int scene = 0; scene < 4; ++scene) {
        SCOPED_TRACE(scene);
        detail::Broadphase grid;
        for (int i = 0; i < 600; ++i) {
            const Vector3 lo{place(rng), place(rng) * 0.1f, place(rng)};
            const float s = size(rng) * (scene == 3 ? 0.01f : 1.0f);
            grid.boxes.push_back({lo, lo + Vector3{s, s * 0.5f, s * 1.5f}});
        }
        grid.boxes.push_back({{-50, -5, -50}, {50, 0, 50}});        // a floor under half the boxes
        grid.boxes.push_back({{3, 0, 3}, {3, 0, 3}});               // a point
        grid.boxes.push_back({{1e9f, 0, 0}, {1e9f + 5e3f, 1, 1}});  // far away
        grid.boxes.push_back({{-1e30f, -1, -1}, {1e30f, 1, 1}});    // a skewer through everything
        grid.boxes.push_back({{nan, 0, 0}, {1, 1, 1}});             // broken: takes no part
        grid.boxes.push_back({{0, 0, 0}, {inf, 1, 1}});
        grid.Build();
        const PairSet fromGrid = Collect(grid, false);
        EXPECT_EQ(fromGrid, Collect(grid, true));
        EXPECT_GT(fromGrid.size(), 300u);  // not a vacuous comparison
    }
}

TEST(BroadphaseTest, ABoxFilterIsAppliedBeforeAnyPairIsHandedOut) {
    detail::Broadphase grid;
    for (int i = 0; i < 10; ++i) grid.boxes.push_back({{0, 0, 0}, {1, 1, 1}});
    grid.Build();
    int handed = 0;
    grid.ForEachPair([](std::uint32_t a, std::uint32_t b) { return (a + b) % 2 == 0; },
                     [&](std::uint32_t a, std::uint32_t b) {
                         EXPECT_EQ((a + b) % 2, 0u);
                         ++handed;
                     });
    EXPECT_EQ(handed, 2 * (5 * 4 / 2));  // pairs among the five even and among the five odd boxes
}

class WorldSearchTest : public physics_test::PhysicsTest {};

// The grid and the all-pairs reference agree on a busy scene of every collider kind: switching
// between them on the same contacts yields stays and nothing else.
TEST_F(WorldSearchTest, GridAndAllPairsSearchesAgree) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> place(-15, 15), unit(0, 1);
    for (int i = 0; i < 400; ++i) {
        auto& go = Engine().CreateObject(std::to_string(i));
        go.transform().SetPosition({place(rng), unit(rng) * 2, place(rng)});
        go.transform().SetRotation(Quaternion::Euler(unit(rng) * 360, unit(rng) * 360, 0));
        const float pick = unit(rng);
        if (pick < 0.15f) {
            auto& rb = go.AddComponent<Rigidbody>();
            rb.isKinematic = true;
        }
        Collider* c = nullptr;
        const float shape = unit(rng);
        if (shape < 0.4f) {
            auto& box = go.AddComponent<BoxCollider>();
            box.size = {0.2f + unit(rng) * 2, 0.2f + unit(rng), 0.2f + unit(rng) * 2};
            c = &box;
        } else if (shape < 0.7f) {
            c = &go.AddComponent<SphereCollider>();
        } else if (shape < 0.9f) {
            c = &go.AddComponent<CapsuleCollider>();
        } else {
            c = &go.AddComponent<CharacterController>();
        }
        c->isTrigger = unit(rng) < 0.6f;
        go.AddComponent<physics_test::Probe>(&journal);
    }
    World().ContactPass();
    const std::size_t found = World().contactCount();
    EXPECT_GT(found, 20u);
    for (bool allPairs : {true, false}) {
        TakeLines();
        World().useAllPairs = allPairs;
        World().ContactPass();
        EXPECT_EQ(World().contactCount(), found);
        for (const auto& line : TakeLines()) EXPECT_NE(line.find(".Stay("), std::string::npos) << line;
    }
}

}  // namespace
