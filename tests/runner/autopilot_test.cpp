// The autopilot on a small level of the first loop: it plays through pointer input alone, the
// loop turns harvested cotton into money, and it pays only for the panels it can afford.

#include "autopilot/autopilot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "loop_fixture.h"
#include "production/cloth_machine.h"
#include "shop/checkout.h"
#include "shop/coin_ui.h"
#include "sources/resource_throw.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class AutopilotTest : public runner_testing::LoopTest {
protected:
    void Play(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / player_testing::kFrame); ++i) {
            _pilot->Act();
            Step();
        }
    }
    void StartPlaying(runner_testing::LoopSetup setup = {}) {
        StartLoop(setup);
        _pilot = std::make_unique<Autopilot::Autopilot>(Engine());
    }
    std::unique_ptr<Autopilot::Autopilot> _pilot;
};

TEST_F(AutopilotTest, PlaysTheLoopFromCottonToMoney) {
    StartPlaying();
    const float before = Balance();
    Play(90);
    EXPECT_GT(ResourceThrow::Thrown[0], 0);
    EXPECT_GT(ClothMachine::Made[0], 0);
    EXPECT_GT(Checkout::Sold[0], 0);
    EXPECT_GT(Balance(), before);
}

// Where the character walks for a drag, whichever way the camera looks: the drag is made in the
// camera's frame, and the character's controller turns it by the camera's heading.
TEST_F(AutopilotTest, DragsInTheCameraFrameSoThatTheCharacterWalksTheWayMeant) {
    struct Case {
        Vector2 direction;  // world x, z
        float yaw;          // degrees
        Vector2 drag;       // pixels, right and up on the screen
    };
    const Case cases[] = {
        {{0, 1}, 0, {0, 96}},  {{1, 0}, 0, {96, 0}},    {{0, 1}, 90, {-96, 0}},
        {{1, 0}, 90, {0, 96}}, {{0, -1}, 180, {0, 96}}, {{1, 1}, 45, {0, 96}},
    };
    for (const Case& c : cases) {
        const Vector2 drag = Autopilot::Autopilot::DragFor(c.direction, c.yaw);
        EXPECT_NEAR(drag.x, c.drag.x, 0.01f)
            << "direction (" << c.direction.x << ", " << c.direction.y << ") yaw " << c.yaw;
        EXPECT_NEAR(drag.y, c.drag.y, 0.01f)
            << "direction (" << c.direction.x << ", " << c.direction.y << ") yaw " << c.yaw;
    }
}

TEST_F(AutopilotTest, WalksThroughTheJoystickWhereverTheCameraLooks) {
    StartLoop();
    Camera().transform().SetRotation(engine::Quaternion::Euler(45, 90, 0));
    _pilot = std::make_unique<Autopilot::Autopilot>(Engine());
    Play(6);
    EXPECT_GT(ResourceThrow::Thrown[0], 0) << "it reached the cotton bed at (-8, 0, 0)";
}

TEST_F(AutopilotTest, WalksAroundAWallBetweenItAndTheBed) {
    StartPlaying({.wall = true});
    float nearestToWall = 100;
    for (int i = 0; i < static_cast<int>(6 / player_testing::kFrame); ++i) {
        _pilot->Act();
        Step();
        const Vector3 at = Body().position();
        if (std::fabs(at.z) < 4) nearestToWall = std::min(nearestToWall, std::fabs(at.x + 4));
    }
    EXPECT_GT(ResourceThrow::Thrown[0], 0) << "it reached the bed behind the wall";
    EXPECT_GT(nearestToWall, 0.5f) << "it went round the wall, not into it";
}

// Two machines stand still for cotton and the character carries half a load: the load is shared,
// rather than all of it poured into the nearer machine while the other waits for the next trip.
TEST_F(AutopilotTest, SharesALoadBetweenTwoMachinesThatWaitForIt) {
    StartPlaying({.secondMachine = true});
    ASSERT_TRUE(_secondMachine);
    StackController& back = Resources();
    for (int i = 0; i < 5; ++i) Carry(*_cotton, back);
    Settle();
    // What a machine holds of the load: on its pile, or made into clothing (a cycle takes the
    // bottom item off the pile at once and lands its clothing half a cycle later).
    const auto holds = [](const ClothMachine& machine) {
        return machine.StackInputList.front().StackItemList.size() + machine.StackOutputList.front().ClothList.size();
    };
    std::size_t nearer = 0;
    for (int i = 0; i < static_cast<int>(30 / player_testing::kFrame) && back.Count() > 0; ++i) {
        _pilot->Act();
        Step();
        nearer = std::max(nearer, holds(*_machine));
    }
    EXPECT_EQ(back.Count(), 0) << "the whole load went into the machines";
    RunSeconds(1);
    EXPECT_GT(nearer, 0u);
    EXPECT_GT(holds(*_secondMachine), 0u) << "the further machine got its share of the load";
}

// Wool that no machine takes, on half the back, while the machine stands still for cotton: the
// wool goes into the trashcan, and the cotton comes by the half load, not one at a time beside a
// load that counts for nothing.
TEST_F(AutopilotTest, ThrowsAwayALoadNoMachineTakesAndBringsHalfALoadOfWhatOneWaitsFor) {
    StartPlaying({.trashcan = true});
    StackController& back = Resources();
    for (int i = 0; i < 5; ++i) Carry(*_wool, back);
    Settle();
    std::size_t mostOnThePile = 0;
    for (int i = 0; i < static_cast<int>(40 / player_testing::kFrame); ++i) {
        _pilot->Act();
        Step();
        mostOnThePile = std::max(mostOnThePile, _machine->StackInputList.front().StackItemList.size());
    }
    const auto& carried = back.Stack.StackItemList;
    EXPECT_TRUE(std::none_of(carried.begin(), carried.end(), [](const auto& item) {
        return item && item->ResourceType == ResourceType::Wool;
    })) << "the wool was thrown away";
    EXPECT_GE(mostOnThePile, 3u) << "the cotton came by the half load";
}

// A panel on the way to the bed: bought first when the balance covers its shown price, and
// walked around, never stepped on (which would pay part of it), when it does not.
struct PanelCase {
    float balance;
    bool bought;
};

class AutopilotPanelTest : public AutopilotTest, public testing::WithParamInterface<PanelCase> {};

TEST_P(AutopilotPanelTest, BuysAPanelItCanAffordAndWalksAroundOneItCannot) {
    const PanelCase c = GetParam();
    StartPlaying({.panelPrice = 50, .balance = c.balance});
    ASSERT_TRUE(_panel);
    Play(8);
    EXPECT_EQ(_panel->IsUnlocked(), c.bought);
    EXPECT_EQ(_panel->TriggerAmount() > 0, c.bought) << "stepped on it";
    EXPECT_GT(ResourceThrow::Thrown[0], 0) << "it went on to the bed behind it";
    EXPECT_FLOAT_EQ(Balance(), c.bought ? c.balance - 50 + 1 : c.balance) << "the price, and the coin back";
}

INSTANTIATE_TEST_SUITE_P(Balances, AutopilotPanelTest, testing::Values(PanelCase{100, true}, PanelCase{30, false}),
                         [](const testing::TestParamInfo<PanelCase>& info) {
                             return info.param.bought ? "affordable" : "too_dear";
                         });

}  // namespace
