// World values of transforms under writes and reads in every order, against placements computed
// from scratch through the matrices of the whole chain.

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "engine_fixture.h"

using namespace engine;

namespace {

class TransformTest : public testing_support::EngineTest {
protected:
    // Root, middle, leaf: a rotated parent with a non-uniform scale, so that the leaf is skewed.
    std::array<Transform*, 3> Chain() {
        auto& root = Engine().CreateObject("Root");
        auto& middle = Engine().CreateObject("Middle", &root.transform());
        auto& leaf = Engine().CreateObject("Leaf", &middle.transform());
        root.transform().SetPosition({3, 1, -2});
        root.transform().SetRotation(Quaternion::Euler(10, 40, 0));
        root.transform().SetLocalScale({2, 1, 0.5f});
        middle.transform().SetLocalPosition({1, 2, 3});
        middle.transform().SetLocalRotation(Quaternion::Euler(0, 0, 30));
        middle.transform().SetLocalScale({1, 3, 1});
        leaf.transform().SetLocalPosition({-1, 0.5f, 2});
        return {&root.transform(), &middle.transform(), &leaf.transform()};
    }

    // The world matrix built afresh from the local values up the chain.
    static Matrix4x4 FromScratch(const Transform& t) {
        const Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
        return t.parent() ? FromScratch(*t.parent()) * local : local;
    }
    static bool Near(const Matrix4x4& a, const Matrix4x4& b) {
        for (int i = 0; i < 16; ++i)
            if (std::fabs(a.m[i] - b.m[i]) > 1e-3f) return false;
        return true;
    }
};

// Each write on one link of the chain, followed by reads on every link in a varying order: what
// a read gives always matches the chain as it now stands, whatever was read (and cached) before.
TEST_F(TransformTest, ReadsAfterWritesFollowTheWholeChain) {
    const auto chain = Chain();
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> value(-3, 3);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        Transform& t = *chain[rng() % 3];
        const Vector3 v{value(rng), value(rng), value(rng)};
        switch (rng() % 5) {
            case 0:
                t.SetPosition(v);
                EXPECT_TRUE(Approximately(t.position(), v));
                break;
            case 1:
                t.SetLocalPosition(v);
                break;
            case 2:
                t.SetRotation(Quaternion::Euler(v * 60));
                break;
            case 3:
                t.SetLocalRotation(Quaternion::Euler(v * 60));
                break;
            case 4:
                t.SetLocalScale({0.5f + std::fabs(v.x), 0.5f + std::fabs(v.y), 0.5f + std::fabs(v.z)});
                break;
        }
        for (std::size_t k = 0; k < 3; ++k) {
            const Transform& read = *chain[(k + round) % 3];
            const Matrix4x4 expected = FromScratch(read);
            if ((round + k) % 2 == 0) {  // the position first, then the matrix
                EXPECT_TRUE(Approximately(read.position(), expected.GetPosition()));
                EXPECT_TRUE(Near(read.localToWorldMatrix(), expected));
            } else {
                EXPECT_TRUE(Near(read.localToWorldMatrix(), expected));
                EXPECT_TRUE(Approximately(read.position(), expected.GetPosition()));
            }
        }
    }
}

// A world position written under a skewed chain lands exactly there, and the inverse mapping
// undoes the forward one.
TEST_F(TransformTest, WorldPositionsWrittenUnderASkewedChainLandWhereAsked) {
    const auto chain = Chain();
    Transform& leaf = *chain[2];
    for (const Vector3 target : {Vector3{0, 0, 0}, Vector3{5, -2, 7}, Vector3{-40, 3, 0.25f}}) {
        leaf.SetPosition(target);
        EXPECT_TRUE(Approximately(FromScratch(leaf).GetPosition(), target));
        EXPECT_TRUE(Approximately(leaf.parent()->TransformPoint(leaf.localPosition()), target));
        EXPECT_TRUE(Approximately(leaf.InverseTransformPoint(leaf.TransformPoint(target)), target));
    }
}

// Rotating or scaling a parent moves its children (their cached placement is stale), while the
// parent's own position stays as it was.
TEST_F(TransformTest, TurningOrScalingAParentMovesItsChildrenButNotItself) {
    auto& parent = Engine().CreateObject("P");
    auto& child = Engine().CreateObject("C", &parent.transform());
    parent.transform().SetPosition({1, 0, 0});
    child.transform().SetLocalPosition({0, 0, 2});
    EXPECT_TRUE(Approximately(child.transform().position(), {1, 0, 2}));

    parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(Approximately(parent.transform().position(), {1, 0, 0}));
    EXPECT_TRUE(Approximately(child.transform().position(), {3, 0, 0}));
    EXPECT_TRUE(Approximately(child.transform().forward(), {1, 0, 0}));

    parent.transform().SetLocalScale({1, 1, 3});
    EXPECT_TRUE(Approximately(child.transform().position(), {7, 0, 0}));
    EXPECT_TRUE(Approximately(child.transform().lossyScale(), {1, 1, 3}));
}

// A parent tells its children of a move only while it knows it has some: whichever way a child
// came under it or left, a move of the parent reaches exactly the children it has now.
TEST_F(TransformTest, AParentsMoveReachesTheChildrenItHasHoweverTheyCame) {
    auto& parent = Engine().CreateObject("P");
    auto& born = Engine().CreateObject("Born", &parent.transform());  // made under it
    auto& adopted = Engine().CreateObject("Adopted");
    adopted.transform().SetParent(&parent.transform(), false);
    auto& leaving = Engine().CreateObject("Leaving", &parent.transform());
    auto& doomed = Engine().CreateObject("Doomed", &parent.transform());
    GameObject& copy = Engine().Instantiate(parent);  // copied with its children
    for (GameObject* go : {&born, &adopted, &leaving, &doomed}) {
        (void)go->transform().position();  // cached under the parent as it stands
    }
    leaving.transform().SetParent(nullptr, true);
    Engine().Destroy(doomed);
    Engine().Step(1.0f / 60);
    parent.transform().SetPosition({5, 0, 0});
    EXPECT_TRUE(Approximately(born.transform().position(), {5, 0, 0}));
    EXPECT_TRUE(Approximately(adopted.transform().position(), {5, 0, 0}));
    EXPECT_TRUE(Approximately(leaving.transform().position(), {0, 0, 0}));
    copy.transform().SetPosition({0, 7, 0});
    ASSERT_EQ(copy.transform().childCount(), 4);
    for (int i = 0; i < copy.transform().childCount(); ++i)
        EXPECT_TRUE(Approximately(copy.transform().GetChild(i).position(), {0, 7, 0})) << i;
    // Once the last child has gone, a new one is told again.
    born.transform().SetParent(nullptr, true);
    adopted.transform().SetParent(nullptr, true);
    auto& late = Engine().CreateObject("Late");
    late.transform().SetParent(&parent.transform(), false);
    (void)late.transform().position();
    parent.transform().SetPosition({0, 0, 9});
    EXPECT_TRUE(Approximately(late.transform().position(), {0, 0, 9}));
}

}  // namespace
