// The tutorial played through in order: each step waits for its condition (checked just short
// of it where a count decides), then reveals, opens or replaces its objects.

#include <gtest/gtest.h>

#include "production/cloth_machine.h"
#include "production/cloth_machine_output.h"
#include "shop/cash_stack.h"
#include "shop/checkout.h"
#include "sources/cotton_field.h"
#include "sources/cotton_plant.h"
#include "sources/iron_field.h"
#include "sources/sheep_field.h"
#include "tutorial_fixture.h"

namespace {

using engine::Vector3;
using tutorial_testing::TutorialTest;

class TutorialStepsTest : public TutorialTest {
protected:
    // Every plant's recovery delay is `seconds`.
    bool PlantsRecoverIn(float seconds) {
        const auto plants = Engine().FindObjectsOfType<CottonPlant>();
        if (plants.empty()) return false;
        for (const CottonPlant* plant : plants)
            if (plant->RecoverDelay != seconds) return false;
        return true;
    }
    CashStack& Pile() { return *TheTutorial().TShirtCheckout->CashStack; }
    // Stands still for `seconds` and tells whether the step stayed.
    bool StaysAt(int step, float seconds) {
        RunSeconds(seconds);
        return ReachedStep() == step;
    }
};

TEST_F(TutorialStepsTest, StepsAdvanceInOrderOnTheirConditionsAndSwitchTheirObjects) {
    StartTutorial();
    Tutorial& t = TheTutorial();
    EnterGame();
    ASSERT_EQ(ReachedStep(), 1);
    PassOver();

    // 1: the cotton field is open; its plants recover slowly while the player learns to harvest.
    ASSERT_TRUE(AdvancesTo(2, 0.1f));
    EXPECT_TRUE(PlantsRecoverIn(30));
    PassOver();

    // 2: five resources carried show the first machine's panel.
    CarryCotton(4);
    EXPECT_TRUE(StaysAt(2, 1));
    EXPECT_FALSE(Live(t.ClothMachine1UnlockZone.get()));
    CarryCotton(1);
    ASSERT_TRUE(AdvancesTo(3, 0.1f));
    EXPECT_TRUE(Live(t.ClothMachine1UnlockZone.get()));
    PassOver();

    // 3: the machine bought; it runs fast for the lesson, the plants recover as they are made to.
    ASSERT_TRUE(Buy(t.ClothMachine1UnlockZone));
    ASSERT_TRUE(AdvancesTo(4, 1));
    EXPECT_FLOAT_EQ(t.ClothMachine1->ClothCreateDelay, 0.25f);
    EXPECT_TRUE(PlantsRecoverIn(t.CottonField->CottonPlantTemplate->RecoverDelay));
    PassOver();

    // 4: the carried cotton fed to the machine makes five shirts on its output.
    ASSERT_TRUE(WalkTo(t.ClothMachine1->transform().position(), 0.5f));
    ASSERT_TRUE(AdvancesTo(5, 10));
    EXPECT_GE(t.ClothMachine1->StackOutputList[0].ClothList.size(), 5u);
    PassOver();

    // 5: five shirts picked up; the first sale goes all at once and its cash stays on the pile.
    ASSERT_TRUE(WalkTo(t.ClothMachine1->StackOutputList[0].Output->transform().position(), 0.3f));
    ASSERT_TRUE(AdvancesTo(6, 5));
    EXPECT_FLOAT_EQ(t.ClothMachine1->ClothCreateDelay, 1.0f);
    EXPECT_TRUE(t.TShirtCheckout->SellAllAtOnce);
    EXPECT_FALSE(Pile().Collectable);
    PassOver();

    // 6: the shirts sold; the pile becomes collectable half a second after the step.
    ASSERT_TRUE(WalkTo(t.TShirtCheckout->transform().position() + Vector3(0, 0, -1.5f), 0.3f));
    ASSERT_TRUE(AdvancesTo(7, 30));
    EXPECT_GE(Pile().CashList.size(), 5u);
    EXPECT_FALSE(Pile().Collectable);
    RunSeconds(1);
    EXPECT_TRUE(Pile().Collectable);
    PassOver();

    // 7: the cash collected reveals the next purchases and the locked parts; its arrow is hidden
    // and the shown one before it is cleared.
    const float before = Balance();
    ASSERT_TRUE(WalkTo(Pile().transform().position() + Vector3(0.3f, 0, 0.35f), 0.3f));
    ASSERT_TRUE(AdvancesTo(8, 5));
    EXPECT_FALSE(t.TShirtCheckout->SellAllAtOnce);
    for (const auto& revealed : {t.SheepFieldUnlockZone, t.CottonFieldUnlockZone, t.CottonFieldWorkerZone, t.Trashcan})
        EXPECT_TRUE(Live(revealed.get())) << revealed->name;
    ASSERT_EQ(Arrows().size(), 1u);
    EXPECT_FALSE(Shown(*Arrows().front()));
    EXPECT_EQ(Arrows().front()->transform().position(), ArrowPlace(7));
    RunSeconds(0.6f);
    for (const auto& marker : t.LockedUIList) {
        EXPECT_TRUE(Live(&marker->gameObject())) << marker->gameObject().name;
        EXPECT_EQ(marker->localScale(), Vector3::one()) << marker->gameObject().name;
    }
    PassOver();
    EXPECT_GT(Balance(), before);

    // 8: the sheep field bought; the first machine is replaced by its upgrade, the pullover
    // checkout opens.
    ASSERT_TRUE(Buy(t.SheepFieldUnlockZone));
    ASSERT_TRUE(AdvancesTo(9, 1));
    RunSeconds(2.2f);
    EXPECT_TRUE(Live(t.ClothMachine1_2.get()));
    EXPECT_EQ(t.ClothMachine1_2->transform().localScale(), Vector3::one());
    EXPECT_FALSE(t.ClothMachine1->gameObject().activeSelf());
    EXPECT_EQ(t.ClothMachine1->transform().localScale(), Vector3::one()) << "ready to be switched on again";
    EXPECT_TRUE(Live(t.PullOverCheckout));
    EXPECT_FALSE(t.PullOverCheckoutLockedZone->activeSelf());

    // 9: 50 coins earned since step 8 reveal the second machine's panel; 49 do not.
    AddMoney(49);
    EXPECT_TRUE(StaysAt(9, 1));
    AddMoney(1);
    ASSERT_TRUE(AdvancesTo(10, 1));
    RunSeconds(2.2f);
    EXPECT_FALSE(t.ClothMachineLockedZone->activeSelf());
    EXPECT_TRUE(Live(t.ClothMachine2UnlockZone.get()));
    EXPECT_EQ(t.ClothMachine2UnlockZone->transform().localScale(), Vector3::one());
    PassOver();

    // 10: the second machine bought reveals the iron field's panel and opens the robes checkout.
    ASSERT_TRUE(Buy(t.ClothMachine2UnlockZone));
    ASSERT_TRUE(AdvancesTo(11, 1));
    RunSeconds(2.2f);
    EXPECT_FALSE(t.IronFieldLockedZone->activeSelf());
    EXPECT_TRUE(Live(t.IronFieldUnlockZone.get()));
    EXPECT_TRUE(Live(t.RobesCheckout));
    EXPECT_FALSE(t.RobesCheckoutLockedZone->activeSelf());
    PassOver();

    // 11: the iron field bought replaces the second machine by its upgrade and opens the jacket
    // checkout.
    ASSERT_TRUE(Buy(t.IronFieldUnlockZone));
    ASSERT_TRUE(AdvancesTo(12, 1));
    RunSeconds(2.2f);
    EXPECT_TRUE(Live(t.ClothMachine2_2Parent.get()));
    EXPECT_FALSE(t.ClothMachine2Parent->activeSelf());
    EXPECT_TRUE(Live(t.JacketCheckout));
    EXPECT_FALSE(t.JacketCheckoutLockedZone->activeSelf());
    PassOver();

    // Over: nothing more happens; the last arrow stays hidden and the joystick free.
    EXPECT_TRUE(StaysAt(12, 3));
    ASSERT_EQ(Arrows().size(), 1u);
    EXPECT_FALSE(Shown(*Arrows().front()));
    EXPECT_GT(DragDistance(0.5f), 1.0f);
}

}  // namespace
