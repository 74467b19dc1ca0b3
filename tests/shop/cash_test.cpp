// Cash piles and the money counter on a small shop level: the pile's grid, collecting by standing
// on it, coins crediting the balance on arrival, and no money made or lost on the way (off-screen
// pick-ups, flights cut short by a scene load or by quitting); the label.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "foundation/events/event.h"
#include "platform/camera/camera.h"
#include "platform/camera/screen.h"
#include "shop_fixture.h"

using namespace shop_testing;

namespace {

// Runs a shop without customers, so the bills on the pile come from the tests themselves, and
// follows their money from the pile through flying coins into the stored "TotalCoin" balance.
// Tests collect by walking the player onto the pile, by calling CollectAllCash, or skip the pile
// and raise OnCoinCollect directly. They then compare the balance, the counter's flight count and
// its label. Where raise times matter, Listen has to run before the collection and frames have to
// go through Tick, because the recorded entries are stamped from the fixture's own clock.
class CashTest : public ShopTest {
protected:
    // A line of length 0 keeps sales from adding bills, and the balance is set to 0, so expected
    // totals are plain products: 10 bills at 5 make 50.
    void StartCashShop(int bills = 0, bool keepCounter = true) {
        StartShop({.tune =
                       [](Checkout&, CustomerLine& line, CashStack& pile) {
                           line.LineLength = 0;
                           pile.CashValue = 5;
                           pile.CashCollectDelay = 0.3f;
                       },
                   .keepCounter = keepCounter});
        Engine().store().SetFloat("TotalCoin", 0);
        for (int i = 0; i < bills; ++i) _pile->AddCash({0, 0, -3});
        RunSeconds(1.3f);  // landed and in place
    }
    // Every OnCoinCollect with the frame time at which it was raised.
    void Listen() {
        _listener = [this](Vector3 at, std::optional<float> amount) { _raised.push_back({_now, at, amount}); };
        CoinUI::OnCoinCollect.StartListening(_listener);
    }
    // The event belongs to CoinUI, not to one counter, and the callback captures this fixture, so
    // it has to be removed before the fixture goes. The callback is empty in tests that never
    // called Listen.
    void TearDown() override {
        if (_listener) CoinUI::OnCoinCollect.StopListening(_listener);
        ShopTest::TearDown();
    }
    // The clock moves on after the step, so a coin raised during a frame carries the time at which
    // that frame began. Differences between two stamps are unaffected.
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Step();
            _now += player_testing::kFrame;
        }
    }
    struct Raised {
        float time;
        Vector3 at;
        std::optional<float> amount;
    };
    // Kept as a member because StopListening is given the same callback that StartListening
    // received.
    Events::Callback<void(Vector3, std::optional<float>)> _listener;
    std::vector<Raised> _raised;
    float _now = 0;
};

TEST_F(CashTest, BillsFillARowAlongZThenTheNextColumnThenTheNextLayer) {
    StartCashShop(7);
    ASSERT_EQ(_pile->CashList.size(), 7u);
    const Vector3 corner = _pile->transform().position();
    const float dx = _pile->StackDistanceModifier.x, dz = _pile->StackDistanceModifier.y,
                dy = _pile->StackHeightModifier;
    // Bill k sits at z step k % 3, x step (k / 3) % 2 and layer k / 6. Bill 5 is at (dx, 0, 2 *
    // dz), and bill 6 is back over the corner, one dy up. The y of StackDistanceModifier is the
    // step along z.
    const Vector3 expected[] = {corner + Vector3(0, 0, 0),      corner + Vector3(0, 0, dz),
                                corner + Vector3(0, 0, 2 * dz), corner + Vector3(dx, 0, 0),
                                corner + Vector3(dx, 0, dz),    corner + Vector3(dx, 0, 2 * dz),
                                corner + Vector3(0, dy, 0)};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(_pile->CashList[k]->transform().position(), expected[k]) << k;
}

TEST_F(CashTest, StandingOnThePileSendsEveryBillNewestFirstAndEachCoinCreditsOnArrival) {
    StartCashShop(10);
    std::vector<Vector3> places;
    for (const auto& bill : _pile->CashList) places.push_back(bill->transform().position());
    Listen();
    const int medium = Medium();
    Press();
    // Steers with a held drag whose direction is worked out again each frame from where the body
    // is now, with world z mapped to the pointer's y. It ends in the frame that raises the first
    // coin, or after 500 frames, which the assertion after Release then reports.
    for (int i = 0; i < 500 && _raised.empty(); ++i) {
        const Vector3 at = Body().position();
        const engine::Vector2 d = engine::Vector2(kPileZone.x - at.x, kPileZone.z - at.z).normalized();
        Engine().input().PointerMove(player_testing::kTouch + d * 128.0f);
        Tick();
    }
    Release();
    ASSERT_FALSE(_raised.empty());
    EXPECT_TRUE(_pile->CashList.empty()) << "the pile counts as empty at once";
    EXPECT_EQ(Medium(), medium + 1);
    const float start = _raised[0].time;
    std::vector<float> balances;
    // Entry i holds the balance i + 1 frames after the first coin was raised, so dividing a time
    // by kFrame leads to its index.
    for (int i = 0; i < 100; ++i) {
        Tick();
        balances.push_back(Balance());
    }
    ASSERT_EQ(_raised.size(), 10u);
    for (int n = 0; n < 10; ++n) {
        // Bills leave 0.05 s apart, so the tenth goes about 0.45 s after the first. The tolerance
        // absorbs the rounding to whole frames.
        EXPECT_NEAR(_raised[n].time - start, 0.05f * static_cast<float>(n), 0.021f) << n;
        EXPECT_EQ(_raised[n].amount, std::optional<float>(5.0f));
        const Vector3 offset = _raised[n].at - places[9 - n];  // newest first, up to 0.3 off on each axis
        EXPECT_GE(offset.x, 0) << n;
        EXPECT_LE(offset.x, 0.3f) << n;
        // One offset is shared by the three axes, so x, y and z must agree, not merely stay within
        // 0.3.
        EXPECT_NEAR(offset.x, offset.y, 1e-4f);
        EXPECT_NEAR(offset.x, offset.z, 1e-4f);
    }
    // Each coin arrives about 1.1 s after its bill left: nothing before, all 50 by 1.6 s.
    EXPECT_EQ(balances[static_cast<int>(1.0f / player_testing::kFrame) - 2], 0);
    EXPECT_EQ(balances.back(), 50);
    float last = 0;
    int rises = 0;
    for (float b : balances) {
        // Counts frames in which the balance changed. Coins credited in the same frame count once,
        // which is why the bound below is lower than the ten coins.
        if (b != last) ++rises;
        last = b;
    }
    EXPECT_GE(rises, 5) << "the balance rises coin by coin";
    EXPECT_EQ(_counter->FlightCount(), 0);
    EXPECT_EQ(_counter->TotalCoinText->text(), "50");
}

TEST_F(CashTest, ABillLandingDuringACollectionStartsTheEmptiedPileAgain) {
    StartCashShop(3);
    // This fourth bill is still in the air when the collection starts. Thrown at a pile of three,
    // it would belong at the start of the second column, but it has to end at the corner, the
    // first place of the emptied grid.
    _pile->AddCash({0, 0, -3});
    RunSeconds(0.3f);
    _pile->CollectAllCash();
    RunSeconds(0.6f);
    ASSERT_EQ(_pile->CashList.size(), 1u);
    RunSeconds(0.6f);
    EXPECT_EQ(_pile->CashList[0]->transform().position(), _pile->transform().position());
}

TEST_F(CashTest, CoinsStartWhereTheMainCameraShowsThePointAndOffScreenPickUpsAreCreditedAtOnce) {
    StartCashShop();
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const Vector3 point{4, 0, 0};
    const Vector3 screen = camera->WorldToScreenPoint(point);
    ASSERT_TRUE(screen.x >= 0 && screen.x <= engine::Screen::width() && screen.y >= 0 &&
                screen.y <= engine::Screen::height());
    CoinUI::OnCoinCollect.TriggerEvent(point, 7.0f);
    ASSERT_EQ(_counter->FlightCount(), 1);
    EXPECT_EQ(Balance(), 0);
    engine::Image* coin = nullptr;
    // Inactive images named "Coin" are passed over. No frame runs between the event and this
    // search, so the coin is still at its starting point.
    for (engine::Image* image : Engine().FindObjectsOfType<engine::Image>())
        if (image->gameObject().name == "Coin" && image->gameObject().activeInHierarchy()) coin = image;
    ASSERT_NE(coin, nullptr);
    // The counter's canvas spans the screen with its pivot in the middle.
    const Vector3 expected{screen.x - engine::Screen::width() * 0.5f, screen.y - engine::Screen::height() * 0.5f, 0};
    EXPECT_LT(Vector3::Distance(coin->transform().position(), expected), 0.01f);

    // Points the camera shows above the top or right of the screen have nothing to fly: credited
    // at once.
    for (const Vector3 off : {Vector3(0, 40, 40), Vector3(40, 0, 8)}) {
        const Vector3 shown = camera->WorldToScreenPoint(off);
        ASSERT_TRUE(shown.x > engine::Screen::width() || shown.y > engine::Screen::height());
    }
    CoinUI::OnCoinCollect.TriggerEvent({0, 40, 40}, 1.0f);
    CoinUI::OnCoinCollect.TriggerEvent({40, 0, 8}, 2.0f);
    // 1 + 2 are credited without a frame passing, while the first coin's 7 is still in flight.
    // Once that lands, the balance is 3 + 7 = 10.
    EXPECT_EQ(Balance(), 3);
    EXPECT_EQ(_counter->TotalCoinText->text(), "3");
    EXPECT_EQ(_counter->FlightCount(), 1);
    RunSeconds(1.2f);
    EXPECT_EQ(Balance(), 10);
    // Without an amount the counter's own CoinAmount counts.
    CoinUI::OnCoinCollect.TriggerEvent({0, 40, 40}, std::nullopt);
    EXPECT_EQ(Balance(), 10 + _counter->CoinAmount);
}

TEST_F(CashTest, CollectedMoneyReachesTheBalanceOnceAlsoAcrossASceneLoad) {
    for (const bool keepCounter : {true, false}) {
        SCOPED_TRACE(keepCounter ? "the counter is kept" : "the counter goes with its level");
        // StartShop makes no new counter while a kept one exists, so the first round's counter has
        // to go with its engine, or the second round would test the same case again.
        if (!keepCounter) RestartEngine();
        StartCashShop(10, keepCounter);
        _pile->CollectAllCash();
        RunSeconds(0.2f);  // some coins flying, some bills not yet raised
        ASSERT_GT(_counter->FlightCount(), 0);
        Engine().LoadScene("L2");
        // Longer than the remaining bills and a coin's flight need together, so a coin credited a
        // second time would have pushed the balance past 50 by now.
        RunSeconds(3.0f);
        EXPECT_EQ(Balance(), 50);
        // Looked up again because in the second round the fixture's counter went away with its
        // level.
        CoinUI* counter = Engine().FindObjectOfType<CoinUI>();
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->FlightCount(), 0);
    }
}

TEST_F(CashTest, CollectedMoneyReachesTheBalanceOnceAlsoWhenTheAppQuits) {
    StartCashShop(10);
    _pile->CollectAllCash();
    RunSeconds(0.2f);
    ASSERT_GT(_counter->FlightCount(), 0);
    Engine().Quit();
    RestartEngine();
    // Read through the restarted engine, so the coins in flight and the bills not yet raised must
    // both have been saved on quitting. A missing key would give -1.
    EXPECT_EQ(Engine().store().GetFloat("TotalCoin", -1), 50);
}

TEST_F(CashTest, BillsCollectedWhileNoCounterIsEnabledGoStraightToTheBalance) {
    StartCashShop(4);
    _counter->gameObject().SetActive(false);
    _pile->CollectAllCash();
    EXPECT_EQ(Balance(), 5) << "the first bill at once";
    // The other three bills follow at 0.05 s steps, so 0.3 s is ample: 4 * 5 = 20.
    RunSeconds(0.3f);
    EXPECT_EQ(Balance(), 20);

    // Switched on again, the counter credits the next collection's coins on arrival, each once.
    _counter->gameObject().SetActive(true);
    for (int i = 0; i < 2; ++i) _pile->AddCash({0, 0, -3});
    RunSeconds(1.3f);
    _pile->CollectAllCash();
    RunSeconds(0.1f);
    EXPECT_EQ(Balance(), 20);
    EXPECT_GT(_counter->FlightCount(), 0);
    // Two bills add 10 to the 20. A counter that listened twice after being switched on again
    // would end at 40.
    RunSeconds(1.5f);
    EXPECT_EQ(Balance(), 30);
}

TEST_F(CashTest, TheLabelShowsWholeCoinsAndTheBalanceIsClampedEachFrame) {
    struct Case {
        float balance;
        const char* text;
    };
    // Fractions are cut, not rounded, and negative balances show 0. The float nearest to
    // 2147483647 is 2147483648, one above the largest int, so that case is capped just as 3e38 is.
    const Case cases[] = {
        {12.9f, "12"}, {0, "0"}, {-3, "0"}, {2147483647.0f, "2147483647"}, {3e38f, "2147483647"}, {1234567, "1234567"}};
    for (const Case& c : cases) EXPECT_EQ(CoinUI::CoinText(c.balance), c.text) << c.balance;

    StartCashShop();
    Engine().store().SetFloat("TotalCoin", -3);
    Step();
    EXPECT_EQ(Balance(), 0);
    EXPECT_EQ(_counter->TotalCoinText->text(), "0");
    Engine().store().SetFloat("TotalCoin", 12.9f);
    // Raising the event refreshes the label without a frame in between.
    CoinUI::OnCoinUpdate.TriggerEvent();
    EXPECT_EQ(_counter->TotalCoinText->text(), "12");
}

TEST_F(CashTest, ANewPlayerStartsWithTheInitialAmountOnTheFirstFrame) {
    StartShop({.tune = [](Checkout&, CustomerLine& line, CashStack&) { line.LineLength = 0; }});
    // The counter was made before this test could tune it: make a second level's worth afresh.
    Engine().store().DeleteKey("TotalCoin");
    // The copy's amount has to be set before the next Step, since that is the frame in which the
    // missing balance is filled in.
    auto& counter = Engine().Instantiate(*_counter);
    counter.InitialCoinAmount = 50;
    // Switched off before the frame runs, so the starting amount comes from the copy and not from
    // the original counter.
    _counter->gameObject().SetActive(false);
    Step();
    EXPECT_EQ(Balance(), 50);
    EXPECT_EQ(counter.TotalCoinText->text(), "50");
}

TEST_F(CashTest, TheBillShortcutWorksOnlyInDevelopmentBuilds) {
    StartCashShop();
    Engine().input().KeyDown(engine::KeyCode::H);
    Step();
    Engine().input().KeyUp(engine::KeyCode::H);
    RunSeconds(1.0f);
    EXPECT_EQ(_pile->CashList.size(), Shop::kDevelopmentShortcuts ? 1u : 0u);
    // A bill lying on the pile is not yet money in the balance; it counts once collected.
    EXPECT_EQ(Balance(), 0);
}

}  // namespace
