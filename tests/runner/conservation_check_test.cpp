// The runner's --check on a small level of the first loop: a loop played by the autopilot keeps
// every pooled item in one place and the balance adding up, and each kind of fault is named.

#include "runner/conservation_check.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>

#include "autopilot/autopilot.h"
#include "foundation/pooling/pool_shortcuts.h"
#include "loop_fixture.h"
#include "shop/coin_ui.h"

namespace {

using engine::Vector3;

// Runs the conservation check against a live level, first while the autopilot plays and then with
// items or money deliberately misplaced. Verify() gives no value while all adds up, and otherwise
// a message that the tests search for expected words. Money is judged from the balance at the last
// BeginMoney(), so a test that writes a new balance into the store must call it again before
// paying.
class ConservationCheckTest : public runner_testing::LoopTest {
protected:
    // The loop starts first, because starting it sets the balance from which the money is then
    // counted.
    void SetUp() override {
        StartLoop();
        _check.BeginMoney(Engine());
    }
    std::optional<std::string> Verify() { return _check.Verify(Engine()); }
    // The cast is unchecked: it relies on Carry making the item from the Cotton template it is
    // given. Settling comes before the return, so a test does not disturb an item still on its way
    // to the back.
    Cotton& CarriedCotton() {
        Cotton& item = static_cast<Cotton&>(Carry<StackItem>(*_cotton, Resources()));
        Settle();
        return item;
    }

    Runner::ConservationCheck _check;
};

TEST_F(ConservationCheckTest, FindsNothingWrongWhileTheLoopIsPlayed) {
    Autopilot::Autopilot pilot(Engine());
    for (int i = 0; i < 60 * 50; ++i) {
        pilot.Act();
        Step();
        // Checked after every one of the 3000 frames, so a failure names the first frame that
        // broke a rule and not a later consequence.
        const std::optional<std::string> problem = Verify();
        ASSERT_FALSE(problem) << "after " << i + 1 << " frames: " << *problem;
    }
    EXPECT_GT(Balance(), 0) << "the loop was played through to money";
}

TEST_F(ConservationCheckTest, CountsAPaymentAsMoneyPaid) {
    Engine().store().SetFloat(CoinUI::kBalanceKey, 20);
    _check.BeginMoney(Engine());
    CoinUI::Pay(15);
    Step();
    EXPECT_FLOAT_EQ(Balance(), 5);
    EXPECT_FALSE(Verify());
}

// A payment beyond the balance would be money from nowhere once the money counter clamps the
// balance back to 0: payments never take more than the balance holds, so the check reports it.
TEST_F(ConservationCheckTest, APaymentBeyondTheBalanceThatTheClampTakesBackTo0IsReported) {
    Engine().store().SetFloat(CoinUI::kBalanceKey, 20);
    _check.BeginMoney(Engine());
    CoinUI::Pay(32);
    Step();
    EXPECT_FLOAT_EQ(Balance(), 0);
    // 20 - 32 would be -12, but the balance shows 0, so 12 coins are unaccounted for.
    EXPECT_TRUE(Verify()) << "12 coins paid that the balance never held";
}

// One kind of fault, caused on an item carried on the character's back, and the words its
// message must hold.
class ConservationFaultTest;
struct Fault {
    const char* name;
    // A plain function pointer, so the lambdas in the table can capture nothing and get all they
    // work on through the two parameters.
    void (*cause)(ConservationFaultTest&, Cotton&);
    const char* message;
};

// GoogleTest finds this by its name and prints the fault's name instead of the raw bytes of the
// struct.
void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

class ConservationFaultTest : public ConservationCheckTest, public testing::WithParamInterface<Fault> {
public:
    // Public ways to the protected members of the fixture, which the lambdas in the table could
    // not reach otherwise.
    StackController& Back() { return Resources(); }
    ClothMachine& Machine() { return *_machine; }
    engine::Engine& TheEngine() { return Engine(); }
};

const Fault kFaults[] = {
    {"an item taken off a stack and switched off without its pool is lost",
     [](ConservationFaultTest& t, Cotton& item) {
         // Emptying the list takes away the one place that held the item; it is not handed to the
         // pool either, so no place is left.
         t.Back().Stack.StackItemList.clear();
         item.gameObject().SetActive(false);
     },
     "in no pool and no place: lost"},
    {"an item on the back and on a machine's pile is in two places",
     [](ConservationFaultTest& t, Cotton& item) { t.Machine().StackInputList[0].StackItemList.emplace_back(&item); },
     "in 2 places at once: stack of 'ResourceStack' and input pile 0 of 'CottonMachine'"},
    {"an item on the ground that is also queued in its pool",
     [](ConservationFaultTest& t, Cotton& item) {
         t.Back().Deliver(&item);
         Pooling::PoolShortcuts::Pool(&item, Cotton::kPoolName);
     },
     "in use but waits in its pool"},
    {"an item switched off on a machine's pile",
     [](ConservationFaultTest& t, Cotton& item) {
         t.Back().Deliver(&item);
         t.Machine().StackInputList[0].StackItemList.emplace_back(&item);
         item.gameObject().SetActive(false);
         // Empties the pool's queue so that no entry there can count as a second place, which
         // leaves the pile as the only one.
         Pooling::PoolManager<Cotton>::FindPool(Cotton::kPoolName)->PoolQueue.Clear();
     },
     "switched off but lies in input pile 0 of 'CottonMachine'"},
    {"money that nothing credited",
     [](ConservationFaultTest& t, Cotton&) { t.TheEngine().store().SetFloat(CoinUI::kBalanceKey, 50); },
     "50.00 created"},
    {"money that nothing paid",
     [](ConservationFaultTest& t, Cotton&) {
         t.TheEngine().store().SetFloat(CoinUI::kBalanceKey, 30);
         // Announces a change of balance without any credit: the event alone must not pass for
         // income, so the whole 30 above the starting 0 is reported.
         CoinUI::OnCoinUpdate.TriggerEvent();
     },
     "30.00 created"},
};

TEST_P(ConservationFaultTest, NamesTheFault) {
    Cotton& item = CarriedCotton();
    // The level must be in order before the fault, or the message found later could come from the
    // setup.
    ASSERT_FALSE(Verify()) << *Verify();
    GetParam().cause(*this, item);
    const std::optional<std::string> problem = Verify();
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find(GetParam().message), std::string::npos) << *problem;
}

INSTANTIATE_TEST_SUITE_P(Faults, ConservationFaultTest, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault>& info) {
                             // GoogleTest allows only letters, digits and underscores here, so
                             // "money that nothing paid" becomes money_that_nothing_paid and other
                             // signs are dropped. The results must stay unique within the table.
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                                 else if (*c == ' ')
                                     name += '_';
                             return name;
                         });

}  // namespace
