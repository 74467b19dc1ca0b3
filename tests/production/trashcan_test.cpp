// The trashcan on a small level made from its registered kind: the lid, the visit wait, and the takes
// from the bottom of both carried stacks.

#include "production/trashcan.h"

#include <gtest/gtest.h>

#include "factory_fixture.h"
#include "foundation/pooling/pool_manager.h"
#include "levels/game_kinds.h"
#include "platform/level/kinds.h"
#include "sources/wool.h"

using engine::Handle;
using engine::Quaternion;
using engine::Vector3;

namespace {

class TrashcanTest : public factory_testing::FactoryLevelTest {
protected:
    void SetUp() override {
        StartFactory([this](engine::Engine& e) {
            engine::level::Kinds& kinds = Levels::GameKinds(e);
            _wool = &kinds.SharedTemplate<Wool>("Wool");
            _shirt = &kinds.SharedTemplate<Clothing>("Tshirt");
            auto& tmpl = *kinds.MakeTemplate("Trashcan").GetComponent<Trashcan>();
            tmpl.TrashTakeSpeed = 0.5f;
            _can = &e.Instantiate(tmpl, Vector3(0, 0, 5), Quaternion::identity());
        });
    }
    Vector3 LidAngles() { return _can->TrashcanLid->localEulerAngles(); }

    Wool* _wool = nullptr;
    Clothing* _shirt = nullptr;
    Handle<Trashcan> _can;
};

TEST_F(TrashcanTest, EachTakeThrowsTheBottomItemOfBothStacksIntoTheCan) {
    Wool* resources[3];
    for (Wool*& item : resources) item = static_cast<Wool*>(&Carry<StackItem>(*_wool, Resources()));
    Clothing& shirt = Carry(*_shirt, Clothes());
    Settle();

    // The zone's edge is z = 4; the body touches it from z = 3.6 on.
    ASSERT_TRUE(WalkTo({0, 0, 3.8f}, 0.1f));
    RunSeconds(0.4f);
    EXPECT_NEAR(LidAngles().x, 310, 1) << "open: -50 degrees";
    EXPECT_EQ(Resources().Count(), 3) << "the visit wait is not over";
    RunSeconds(0.6f);
    EXPECT_EQ(Resources().Count(), 3) << "after the wait the take interval runs first";
    RunSeconds(0.4f);  // 0.75 s of wait, then 0.5 s of interval
    EXPECT_EQ(Clothes().Count(), 0);
    ASSERT_EQ(Resources().Count(), 2);
    EXPECT_EQ(Resources().Stack.StackItemList[0].get(), resources[1]) << "the bottom one went";
    RunSeconds(0.5f);
    EXPECT_EQ(Resources().Count(), 1);
    EXPECT_EQ(Resources().Stack.StackItemList[0].get(), resources[2]);

    // Each thrown item lands in the can and goes back to its pool.
    RunSeconds(0.1f);
    EXPECT_FALSE(shirt.gameObject().activeSelf());
    EXPECT_TRUE(Pooling::PoolManager<Clothing>::FindPool("Tshirt")->PoolQueue.Contains(&shirt));
    EXPECT_FALSE(resources[0]->gameObject().activeSelf());
    EXPECT_TRUE(Pooling::PoolManager<Wool>::FindPool("Wool")->PoolQueue.Contains(resources[0]));
}

TEST_F(TrashcanTest, LeavingBeforeTheWaitIsOverThrowsNothingAndClosesTheLid) {
    Carry<StackItem>(*_wool, Resources());
    Settle();
    for (int visit = 0; visit < 3; ++visit) {
        ASSERT_TRUE(WalkTo({0, 0, 3.8f}, 0.1f));
        RunSeconds(0.4f);
        ASSERT_TRUE(WalkTo({0, 0, 1}));
    }
    RunSeconds(0.6f);
    EXPECT_EQ(Resources().Count(), 1);
    EXPECT_NEAR(LidAngles().x, 0, 1);
    EXPECT_NEAR(LidAngles().y, 180, 1);
}

}  // namespace
