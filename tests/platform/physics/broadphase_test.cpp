#include "platform/physics/broadphase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <utility>

#include "physics_fixture.h"

using namespace engine;

namespace {

using PairSet = std::set<std::pair<std::uint32_t, std::uint32_t>>;

PairSet Collect(const detail::Broadphase& broadphase, bool bruteForce) {
    PairSet out;
    auto all = [](std::uint32_t, std::uint32_t) { return true; };
    auto add = [&](std::uint32_t a, std::uint32_t b) {
        const bool fresh = out.insert({std::min(a, b), std::max(a, b)}).second;
        EXPECT_TRUE(fresh) << "pair " << a << "-" << b << " handed out twice";
    };
    if (bruteForce)
        broadphase.ForEachPairBruteForce(all, add);
    else
        broadphase.ForEachPair(all, add);
    return out;
}

// Random boxes of mixed sizes, some static and some moving, with the awkward ones the broadphase
// must survive: floors that span thousands of cells, points, boxes far outside the grid's
// coordinate range, and broken boxes. Over several builds the moving boxes move (some jump across
// the scene), then a static box moves onto a moving one, then a box is swapped for a moving one:
// every build hands out exactly the pairs of the brute-force search, which never pairs two static
// boxes, whether the boxes are all added anew or only those that changed are set again.
TEST(BroadphaseTest, FindsExactlyThePairsOfTheBruteForceSearchAcrossBuilds) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> place(-40, 40), size(0.05f, 3), unit(0, 1);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Box {
        detail::Aabb box;
        bool isStatic;
    };
    for (int run = 0; run < 8; ++run) {
        const int scene = run / 2;
        const bool bySet = run % 2 == 1;
        SCOPED_TRACE(testing::Message() << "scene " << scene << (bySet ? ", set" : ", added"));
        std::vector<Box> boxes;
        const float staticShare = scene == 1 ? 0.0f : scene == 2 ? 1.0f : 0.7f;
        for (int i = 0; i < 600; ++i) {
            const Vector3 lo{place(rng), place(rng) * 0.1f, place(rng)};
            const float s = size(rng) * (scene == 3 ? 0.01f : 1.0f);
            boxes.push_back({{lo, lo + Vector3{s, s * 0.5f, s * 1.5f}}, unit(rng) < staticShare});
        }
        boxes.push_back({{{-50, -5, -50}, {50, 0, 50}}, true});        // a floor under half the boxes
        boxes.push_back({{{-50, -5, -50}, {50, 0, 50}}, false});       // a moving one
        boxes.push_back({{{3, 0, 3}, {3, 0, 3}}, false});              // a point
        boxes.push_back({{{1e9f, 0, 0}, {1e9f + 5e3f, 1, 1}}, true});  // far away
        boxes.push_back({{{-1e30f, -1, -1}, {1e30f, 1, 1}}, false});   // a skewer through everything
        boxes.push_back({{{-1e30f, -1, -1}, {1e30f, 1, 1}}, true});
        boxes.push_back({{{nan, 0, 0}, {1, 1, 1}}, false});  // broken: takes no part
        boxes.push_back({{{0, 0, 0}, {inf, 1, 1}}, true});
        detail::Broadphase broadphase;
        std::vector<Box> set;  // what the broadphase was last given, by Set
        for (int build = 0; build < 4; ++build) {
            SCOPED_TRACE(build);
            if (build > 0)
                for (std::size_t i = 0; i < 600; ++i) {
                    if (boxes[i].isStatic) continue;
                    const Vector3 step = unit(rng) < 0.05f ? Vector3{place(rng), 0, place(rng)}
                                                           : Vector3{unit(rng) - 0.5f, 0, unit(rng) - 0.5f};
                    boxes[i].box = {boxes[i].box.lo + step, boxes[i].box.hi + step};
                }
            if (build == 2) {  // a small static box moves, alone, onto a moving one
                auto small = boxes.begin() + 600;
                auto still = std::find_if(boxes.begin(), small, [](const Box& b) { return b.isStatic; });
                auto mover = std::find_if(boxes.begin(), small, [](const Box& b) { return !b.isStatic; });
                if (still != small && mover != small) still->box = mover->box;
            }
            if (build == 3) boxes[1].isStatic = !boxes[1].isStatic;
            if (bySet) {
                broadphase.Resize(boxes.size());
                set.resize(boxes.size(), {{{0, 0, 0}, {-1, -1, -1}}, false});
                for (std::size_t i = 0; i < boxes.size(); ++i) {
                    if (build > 0 && set[i].isStatic == boxes[i].isStatic &&
                        std::memcmp(&set[i].box, &boxes[i].box, sizeof(detail::Aabb)) == 0)
                        continue;
                    broadphase.Set(i, boxes[i].box, boxes[i].isStatic, i);
                    set[i] = boxes[i];
                }
            } else {
                broadphase.Clear();
                for (std::size_t i = 0; i < boxes.size(); ++i) broadphase.Add(boxes[i].box, boxes[i].isStatic, i);
            }
            broadphase.Build();
            const PairSet found = Collect(broadphase, false);
            EXPECT_EQ(found, Collect(broadphase, true));
            if (scene != 2) {
                EXPECT_GT(found.size(), 300u);  // not a vacuous comparison
            }
        }
    }
}

TEST(BroadphaseTest, TheGridOfStaticBoxesIsRebuiltOnlyWhenOneOfThemChanges) {
    detail::Broadphase broadphase;
    auto build = [&](float moverX, float staticX) {
        broadphase.Clear();
        broadphase.Add({{staticX, 0, 0}, {staticX + 1, 1, 1}}, true, 1);
        broadphase.Add({{moverX, 0, 0}, {moverX + 1, 1, 1}}, false, 2);
        broadphase.Build();
        return Collect(broadphase, false).size();
    };
    EXPECT_EQ(build(0.5f, 0), 1u);
    const std::size_t builds = broadphase.gridBuilds();
    EXPECT_EQ(build(3, 0), 0u);
    EXPECT_EQ(build(0.2f, 0), 1u);
    EXPECT_EQ(broadphase.gridBuilds(), builds);
    EXPECT_EQ(build(0.2f, 5), 0u);
    EXPECT_EQ(broadphase.gridBuilds(), builds + 1);
}

TEST(BroadphaseTest, ABoxFilterIsAppliedBeforeAnyPairIsHandedOut) {
    detail::Broadphase broadphase;
    for (std::uint64_t i = 0; i < 10; ++i) broadphase.Add({{0, 0, 0}, {1, 1, 1}}, i == 6 || i == 8, i);
    broadphase.Build();
    int handed = 0;
    broadphase.ForEachPair([](std::uint32_t a, std::uint32_t b) { return (a + b) % 2 == 0; },
                           [&](std::uint32_t a, std::uint32_t b) {
                               EXPECT_EQ((a + b) % 2, 0u);
                               ++handed;
                           });
    // Pairs among the five even and among the five odd boxes, but for the two static ones (6, 8).
    EXPECT_EQ(handed, 2 * (5 * 4 / 2) - 1);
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
