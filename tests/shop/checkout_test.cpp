// Checkouts and their lines on a small shop level: takes from the character's clothing stack,
// the line filling, sales only to an arrived customer, the bill schedules, the full marker and
// the exit that gives customer and clothing back to their pools.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "foundation/pooling/pool_manager.h"
#include "shop_fixture.h"

using namespace shop_testing;

namespace {

class CheckoutTest : public ShopTest {
protected:
    // Bills seen so far, with the frame time at which each first showed and where.
    struct Bill {
        float time;
        Vector3 at;
    };
    void WatchBills(float now) {
        for (Cash* cash : Engine().FindObjectsOfType<Cash>())
            if (!_bills.count(cash) && !_counted.count(cash)) {
                _bills[cash] = {now, cash->transform().position()};
            }
    }
    std::map<Cash*, Bill> _bills;
    std::map<Cash*, bool> _counted;
};

TEST_F(CheckoutTest, TheCounterTakesItsKindFromTheTopOfTheStackDownAndLeavesOtherKinds) {
    StartShop({.tune = [](Checkout& checkout, CustomerLine& line, CashStack&) {
        checkout.ClothTakeDelay = 0.3f;
        line.LineLength = 0;
    }});
    Clothing& bottom = Carry(*_shirt, Clothes());
    Clothing& jacket = Carry(*_jacket, Clothes());
    Clothing& top = Carry(*_shirt, Clothes());
    Settle();
    ASSERT_TRUE(WalkTo(kCheckoutZone));
    RunSeconds(0.4f);
    ASSERT_EQ(_checkout->ClothList.size(), 1u);
    EXPECT_EQ(_checkout->ClothList[0].get(), &top);
    RunSeconds(0.3f);
    ASSERT_EQ(_checkout->ClothList.size(), 2u);
    EXPECT_EQ(_checkout->ClothList[1].get(), &bottom);
    RunSeconds(1.0f);
    EXPECT_EQ(_checkout->ClothList.size(), 2u);
    ASSERT_EQ(Clothes().Count(), 1);
    EXPECT_EQ(Clothes().Stack.StackItemList[0].get(), &jacket);
    // Both glide onto the pile, the second one step higher, turned as the pile's base.
    const Vector3 base = _checkout->StackPoint->position();
    EXPECT_EQ(top.transform().position(), base + Vector3(0, _checkout->InitialSpacing, 0));
    EXPECT_EQ(bottom.transform().position(), base + Vector3(0, _checkout->InitialSpacing + _checkout->Spacing, 0));
}

TEST_F(CheckoutTest, TheLineFillsAndTheFrontCustomerBuysOnlyOnArrivalThenLeavesThroughTheExit) {
    StartShop({.tune = [](Checkout& checkout, CustomerLine& line, CashStack&) {
        checkout.CashAmount = 3;
        line.LineLength = 3;
        line.CustomerSpawnDelay = 0.5f;
    }});
    Clothing& sold = OntoCounter(*_shirt);
    std::size_t most = 0;
    float now = 0;
    Customer* buyer = nullptr;
    float saleTime = -1;
    std::vector<Vector3> buyerPath;  // the buyer's position each frame from the sale on
    for (int i = 0; i < 400 && saleTime < 0; ++i) {
        const bool before = !_checkout->ClothList.empty();
        Customer* front = Waiting() ? _line->CustomerList.front().get() : nullptr;
        const float distance = front ? FrontDistance() : 1e9f;
        Step();
        now += player_testing::kFrame;
        most = std::max(most, Waiting());
        if (before && _checkout->ClothList.empty()) {
            EXPECT_LE(distance, 0.5f) << "sold to a customer who had not arrived";
            buyer = front;
            saleTime = now;
        }
    }
    ASSERT_NE(buyer, nullptr) << "no sale";
    EXPECT_EQ(most, 3u) << "the line holds at most LineLength customers";
    EXPECT_EQ(sold.transform().parent(), buyer->ClothHoldPoint.get());
    EXPECT_TRUE(buyer->Animator->GetBool("Hold"));
    EXPECT_EQ(Waiting(), 2u);

    // Three bills leave 0.1 s apart (to the scheduler's frame) from above the walking buyer; the
    // first frame of a bill's arc has already lifted it, so only its ground position is compared.
    WatchBills(saleTime);
    for (int i = 0; i < 15; ++i) {
        buyerPath.push_back(buyer->transform().position());
        Step();
        now += player_testing::kFrame;
        WatchBills(now);
    }
    ASSERT_EQ(_bills.size(), 3u);
    std::vector<Bill> bills;
    for (const auto& [cash, bill] : _bills) bills.push_back(bill);
    std::sort(bills.begin(), bills.end(), [](const Bill& a, const Bill& b) { return a.time < b.time; });
    std::vector<Vector3> buyerAt;
    for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(bills[j].time - saleTime, 0.1f * static_cast<float>(j), 0.05f) << j;
        const std::size_t frame =
            static_cast<std::size_t>(std::lround((bills[j].time - saleTime) / player_testing::kFrame));
        buyerAt.push_back(buyerPath[std::min(frame, buyerPath.size() - 1)]);
        EXPECT_GT(bills[j].at.y, buyerAt[j].y + 1) << j;
        EXPECT_LT(engine::Vector2(bills[j].at.x - buyerAt[j].x, bills[j].at.z - buyerAt[j].z).magnitude(), 0.5f) << j;
    }
    // The last bill starts as far from the first as the buyer has walked between them.
    const Vector3 walked = buyerAt[2] - buyerAt[0], apart = bills[2].at - bills[0].at;
    EXPECT_GT(engine::Vector2(walked.x, walked.z).magnitude(), 0.1f);
    EXPECT_LT(engine::Vector2(apart.x - walked.x, apart.z - walked.z).magnitude(), 0.1f);

    // At the exit the buyer and its clothing go back to their pools.
    for (int i = 0; i < 300 && buyer->gameObject().activeSelf(); ++i) Step();
    EXPECT_FALSE(buyer->gameObject().activeSelf());
    EXPECT_TRUE(Pooling::PoolManager<Customer>::FindPool("Customer")->PoolQueue.Contains(buyer));
    EXPECT_FALSE(sold.gameObject().activeSelf());
    EXPECT_EQ(sold.transform().parent(), nullptr);
    EXPECT_TRUE(Pooling::PoolManager<Clothing>::FindPool("Tshirt")->PoolQueue.Contains(&sold));
    RunSeconds(1.0f);
    EXPECT_EQ(_pile->CashList.size(), 3u);
}

TEST_F(CheckoutTest, SellingAllAtOnceGivesOneCustomerThePileAndBillsFollowEveryTenthOfASecond) {
    StartShop({.tune = [](Checkout& checkout, CustomerLine& line, CashStack&) {
        checkout.CashAmount = 3;
        checkout.SellAllAtOnce = true;
        line.LineLength = 1;
    }});
    for (int i = 0; i < 5; ++i) OntoCounter(*_shirt);
    float now = 0, saleTime = -1;
    Customer* buyer = nullptr;
    for (int i = 0; i < 400 && saleTime < 0; ++i) {
        Customer* front = Waiting() ? _line->CustomerList.front().get() : nullptr;
        Step();
        now += player_testing::kFrame;
        if (_checkout->ClothList.empty()) {
            buyer = front;
            saleTime = now;
        }
    }
    ASSERT_NE(buyer, nullptr);
    EXPECT_EQ(buyer->ClothHoldPoint->children().size(), 5u);
    WatchBills(saleTime);
    for (int i = 0; i < 80; ++i) {
        Step();
        now += player_testing::kFrame;
        WatchBills(now);
    }
    ASSERT_EQ(_bills.size(), 15u);
    std::vector<float> times;
    for (const auto& [cash, bill] : _bills) times.push_back(bill.time - saleTime);
    std::sort(times.begin(), times.end());
    EXPECT_EQ(times.front(), 0) << "the first bill leaves with the sale";
    // One after another, a tenth of a second apart (to the scheduler's frame), none together.
    for (std::size_t k = 1; k < times.size(); ++k) EXPECT_NEAR(times[k] - times[k - 1], 0.1f, 0.05f) << k;
    EXPECT_NEAR(times.back(), 1.4f, 0.06f);
}

TEST_F(CheckoutTest, TheFullMarkerShowsAtTheLimitAndShrinksAwayAfterASale) {
    StartShop({.tune = [](Checkout& checkout, CustomerLine& line, CashStack&) {
        checkout.ClothLimit = 2;
        line.LineLength = 0;
    }});
    engine::GameObject& marker = _checkout->MaxStackSprite->gameObject();
    OntoCounter(*_shirt);
    Step(5);
    EXPECT_FALSE(marker.activeSelf());
    Clothing& second = OntoCounter(*_shirt);
    Step();
    EXPECT_TRUE(marker.activeSelf());
    RunSeconds(0.6f);
    EXPECT_NEAR(marker.transform().position().y, second.transform().position().y + 2, 0.01f);
    EXPECT_GE(marker.transform().localScale().x, 0.5f);

    // A customer arrives and buys one item: the marker shrinks and hides.
    _line->LineLength = 1;
    for (int i = 0; i < 300 && _checkout->ClothList.size() == 2; ++i) Step();
    ASSERT_EQ(_checkout->ClothList.size(), 1u);
    RunSeconds(0.3f);
    EXPECT_TRUE(marker.activeSelf()) << "shrinking";
    RunSeconds(0.3f);
    EXPECT_FALSE(marker.activeSelf());
}

TEST_F(CheckoutTest, DevelopmentShortcutsAddAndSendCustomersOnlyInDevelopmentBuilds) {
    StartShop({.tune = [](Checkout&, CustomerLine& line, CashStack&) {
        line.LineLength = 2;
        line.CustomerSpawnDelay = 1000;
    }});
    RunSeconds(0.1f);
    const std::size_t before = Waiting();
    Engine().input().KeyDown(engine::KeyCode::A);
    Step();
    Engine().input().KeyUp(engine::KeyCode::A);
    Step();
    EXPECT_EQ(Waiting(), before + (Shop::kDevelopmentShortcuts ? 1 : 0));
    Engine().input().KeyDown(engine::KeyCode::B);
    Step();
    Engine().input().KeyUp(engine::KeyCode::B);
    Step();
    EXPECT_EQ(Waiting(), before);
}

}  // namespace
