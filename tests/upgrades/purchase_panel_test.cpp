// Purchase panels on a small level, the character walked onto them by scripted pointer input:
// payment in whole coins after the visit wait, progress kept across visits and restarts, the entry
// count, the no-money pulse, and a completed purchase that is on disk at once, so that a kill at
// any moment leaves the stored price and the switched objects in agreement.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/key_value_store.h"
#include "platform/sdk/publisher.h"
#include "shop/coin_ui.h"
#include "unlock_fixture.h"

using namespace unlock_testing;

namespace {

const std::string kPriceKey = "(0.0, 0.0, 4.0)";

std::string Label(float shown) { return "<sprite=0>" + std::to_string(static_cast<long long>(shown)); }

TEST_F(UnlockTest, APanelPaidAcrossTwoVisitsAndARestartTakesItsPriceInWholeCoinsOnce) {
    StartUnlocks(1000);
    ASSERT_TRUE(OnPanel());
    RunSeconds(0.75f + 1.0f);
    ASSERT_TRUE(OffPanel());
    const float left = _panel->CurrentPrice();
    EXPECT_GT(left, 20.0f);
    EXPECT_LT(left, 60.0f);
    EXPECT_EQ(Balance(), 1000 - (100 - std::trunc(left)));
    EXPECT_EQ(_panel->PriceText->text(), Label(std::ceil(left)));
    EXPECT_FLOAT_EQ(_panel->Disc->AngRadiansEnd, left / 100 * 2 * 3.14159265f);
    EXPECT_FALSE(_machine->activeSelf());
    RunSeconds(0.5f);
    EXPECT_EQ(_panel->CurrentPrice(), left) << "nothing is paid off the panel";

    Restart();
    EXPECT_EQ(Engine().store().GetFloat(kPriceKey), left);
    EXPECT_EQ(_panel->CurrentPrice(), left);
    EXPECT_EQ(_panel->PriceText->text(), Label(std::trunc(left)));
    EXPECT_EQ(Balance(), 1000 - (100 - std::trunc(left)));

    const int interstitials = engine::Publisher::Count(engine::PublisherCall::Interstitial);
    ASSERT_TRUE(OnPanel());
    RunSeconds(0.3f);
    EXPECT_EQ(_panel->CurrentPrice(), left) << "stepping back on restarts the 0.75 s wait";
    RunSeconds(2.5f);
    EXPECT_TRUE(_machine->activeSelf());
    EXPECT_EQ(Medium(), 1);
    RunSeconds(0.6f);
    EXPECT_FALSE(_locked->activeSelf());
    EXPECT_FALSE(_panel->gameObject().activeSelf());
    EXPECT_EQ(Balance(), 1000 - 100 + 1) << "100 coins paid, 1 back at completion";
    EXPECT_EQ(engine::Publisher::Count(engine::PublisherCall::Interstitial), interstitials + 1);
}

// Every coin paid buys its share of the price: a step never takes more whole coins than the
// balance holds (the balance never goes below 0), nor more than the price still asks.
TEST_F(UnlockTest, APaymentTakesNoMoreThanTheBalanceHoldsNorMoreThanThePriceAsks) {
    struct Case {
        const char* name;
        float balance;
        float multiplier;  // per cent of the price a second: 7000 asks 140 coins in one step
        float priceLeft;
        float balanceLeft;  // after the completion's coin back, where the price reached 0
    };
    const Case cases[] = {
        {"a balance short of the price", 30, 50, 70, 0},
        {"a balance short of one step's share", 30, 7000, 70, 0},
        {"a last step beyond the price", 1000, 7000, 0, 1000 - 100 + 1},
        {"a balance of exactly the price", 100, 7000, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartUnlocks(c.balance, [&](PurchasePanelUI& panel) { panel.PaymentMultiplier = c.multiplier; });
        ASSERT_TRUE(OnPanel());
        for (int frame = 0; frame < 240; ++frame) {
            RunSeconds(1.0f / 60);
            ASSERT_GE(Balance(), 0) << "frame " << frame;
        }
        EXPECT_EQ(_panel->CurrentPrice(), c.priceLeft);
        EXPECT_EQ(Balance(), c.balanceLeft);
        EXPECT_EQ(_machine->activeSelf(), c.priceLeft == 0);
        RestartFrom({});
    }
}

TEST_F(UnlockTest, TheEntryCountGatesPaymentAndSurvivesARestart) {
    StartUnlocks(1000, [](PurchasePanelUI& panel) { panel.UnlockTriggerAmount = 2; });
    ASSERT_TRUE(OnPanel());
    RunSeconds(2);
    EXPECT_EQ(_panel->CurrentPrice(), 100);
    EXPECT_EQ(Balance(), 1000);
    ASSERT_TRUE(OffPanel());

    Restart([](PurchasePanelUI& panel) { panel.UnlockTriggerAmount = 2; });
    EXPECT_EQ(_panel->TriggerAmount(), 1);
    ASSERT_TRUE(OnPanel());
    EXPECT_EQ(Engine().store().GetInt(kPriceKey + "TriggerAmount"), 2);
    RunSeconds(1.5f);
    EXPECT_LT(_panel->CurrentPrice(), 100);
    EXPECT_LT(Balance(), 1000);
}

TEST_F(UnlockTest, WithoutMoneyThePriceLabelPulsesRedUntilThePlayerLeaves) {
    StartUnlocks(0);
    ASSERT_TRUE(OnPanel());
    RunSeconds(1.3f);
    const engine::TextLabel& label = *_panel->PriceText;
    EXPECT_LT(label.color().g, 0.95f);
    EXPECT_GT(label.transform().localScale().x, 1.0f);
    EXPECT_EQ(_panel->CurrentPrice(), 100);

    ASSERT_TRUE(OffPanel());
    RunSeconds(0.6f);
    EXPECT_EQ(label.color(), engine::Color::white());
    EXPECT_FLOAT_EQ(label.transform().localScale().x, 1.0f);

    // Money arriving while the player stands there starts the payment by itself.
    ASSERT_TRUE(OnPanel());
    RunSeconds(1);
    Engine().store().SetFloat(CoinUI::kBalanceKey, 500);
    RunSeconds(0.3f);
    EXPECT_LT(_panel->CurrentPrice(), 100);
}

TEST_F(UnlockTest, ACompletedPurchaseIsOnDiskAtOnceAndComesBackAfterAKill) {
    StartUnlocks(1000, [](PurchasePanelUI& panel) { panel.PaymentMultiplier = 200; });
    ASSERT_TRUE(OnPanel());
    for (int i = 0; i < 200 && !_panel->IsUnlocked(); ++i) Step();
    ASSERT_TRUE(_panel->IsUnlocked());
    // The money rules' tallies, which the runner's check reads, saw the payment and the coin back.
    EXPECT_EQ(CoinUI::Money[static_cast<std::size_t>(CoinUI::MoneyFlow::Paid)], 100);
    EXPECT_EQ(CoinUI::Money[static_cast<std::size_t>(CoinUI::MoneyFlow::Credited)], 1);
    // Killed in the frame of the completion: no quit, no pause, the shrinking not over.
    const DiskImage disk = Disk();
    EXPECT_EQ(disk.at("Save.json"), R"({"SavedObjectStatus":[true,false,false]})");

    RestartFrom(disk);
    Build([](PurchasePanelUI& panel) { panel.PaymentMultiplier = 200; });
    EXPECT_TRUE(_machine->activeSelf());
    EXPECT_FALSE(_locked->activeSelf());
    EXPECT_FALSE(_panel->gameObject().activeSelf());
    EXPECT_EQ(Engine().store().GetFloat(kPriceKey, -1), 0);
    EXPECT_EQ(Balance(), 1000 - 100 + 1);
}

TEST_F(UnlockTest, AKillWhileTheCompletionAdIsUpLosesNoPaymentAndPaysNothingTwice) {
    StartUnlocks(1000, [](PurchasePanelUI& panel) { panel.PaymentMultiplier = 200; });
    engine::Publisher::Settings().interstitialSeconds = 3;
    ASSERT_TRUE(OnPanel());
    for (int i = 0; i < 200 && !engine::Publisher::IsShowingAd(); ++i) Step();
    ASSERT_TRUE(engine::Publisher::IsShowingAd());
    Step(10);
    EXPECT_FALSE(_panel->IsUnlocked()) << "the game stands still during the ad";
    const DiskImage disk = Disk();

    RestartFrom(disk);
    Build([](PurchasePanelUI& panel) { panel.PaymentMultiplier = 200; });
    EXPECT_EQ(Balance(), 900) << "the whole price was paid before the ad";
    EXPECT_EQ(_panel->CurrentPrice(), 0);
    EXPECT_FALSE(_machine->activeSelf());
    ASSERT_TRUE(_panel->gameObject().activeSelf());

    ASSERT_TRUE(OnPanel());
    RunSeconds(1);
    EXPECT_TRUE(_machine->activeSelf());
    EXPECT_EQ(Balance(), 901) << "completed without paying again";
}

}  // namespace
