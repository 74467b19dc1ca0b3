// The shipped first level under its tutorial: the objects the steps name, a play-through by
// pointer input from the first harvest to the finish zone, and a restart in the middle.

#include <gtest/gtest.h>

#include <set>

#include "level_one_fixture.h"
#include "managers/game/game_manager.h"
#include "sources/cotton_field.h"
#include "sources/iron_field.h"
#include "sources/sheep_field.h"
#include "upgrades/saver.h"

namespace {

using engine::GameObject;
using tutorial_testing::LevelOneTest;

TEST_F(LevelOneTest, EveryObjectTheTutorialNamesIsPlacedAndWhatItSwitchesIsSaved) {
    StartLevelOne();
    const Tutorial& t = TheTutorial();
    EXPECT_GE(t.StepPointList.size(), static_cast<std::size_t>(Tutorial::kStepCount));
    for (std::size_t i = 0; i < t.StepPointList.size(); ++i) EXPECT_TRUE(t.StepPointList[i]) << "step point " << i;
    EXPECT_FALSE(t.LockedUIList.empty());

    const std::vector<std::pair<const char*, const GameObject*>> switched = {
        {"CottonFieldUnlockZone", t.CottonFieldUnlockZone.get()},
        {"CottonFieldWorkerZone", t.CottonFieldWorkerZone.get()},
        {"ClothMachine1UnlockZone", t.ClothMachine1UnlockZone.get()},
        {"ClothMachine1", t.ClothMachine1 ? &t.ClothMachine1->gameObject() : nullptr},
        {"PullOverCheckout", t.PullOverCheckout ? &t.PullOverCheckout->gameObject() : nullptr},
        {"RobesCheckout", t.RobesCheckout ? &t.RobesCheckout->gameObject() : nullptr},
        {"JacketCheckout", t.JacketCheckout ? &t.JacketCheckout->gameObject() : nullptr},
        {"PullOverCheckoutLockedZone", t.PullOverCheckoutLockedZone.get()},
        {"RobesCheckoutLockedZone", t.RobesCheckoutLockedZone.get()},
        {"JacketCheckoutLockedZone", t.JacketCheckoutLockedZone.get()},
        {"SheepFieldUnlockZone", t.SheepFieldUnlockZone.get()},
        {"SheepField", t.SheepField ? &t.SheepField->gameObject() : nullptr},
        {"ClothMachine1_2", t.ClothMachine1_2.get()},
        {"ClothMachineLockedZone", t.ClothMachineLockedZone.get()},
        {"ClothMachine2UnlockZone", t.ClothMachine2UnlockZone.get()},
        {"IronFieldLockedZone", t.IronFieldLockedZone.get()},
        {"IronFieldUnlockZone", t.IronFieldUnlockZone.get()},
        {"IronField", t.IronField ? &t.IronField->gameObject() : nullptr},
        {"ClothMachine2Parent", t.ClothMachine2Parent.get()},
        {"ClothMachine2_2Parent", t.ClothMachine2_2Parent.get()},
        {"Trashcan", t.Trashcan.get()},
    };
    std::set<const GameObject*> saved;
    for (const auto& object : Engine().FindObjectOfType<Saver>(true)->ObjectsToSave) saved.insert(object.get());
    for (const auto& [field, object] : switched) {
        ASSERT_NE(object, nullptr) << field;
        EXPECT_TRUE(saved.count(object)) << field << " is switched by the tutorial but not saved";
    }
    for (const auto& marker : t.LockedUIList)
        EXPECT_TRUE(saved.count(&marker->gameObject())) << marker->gameObject().name;
    for (const auto& [field, machine] :
         {std::pair{"ClothMachine1_2_1", t.ClothMachine1_2_1.get()}, std::pair{"ClothMachine2", t.ClothMachine2.get()},
          std::pair{"ClothMachine2_2", t.ClothMachine2_2.get()}})
        EXPECT_NE(machine, nullptr) << field;
    EXPECT_TRUE(Live(t.CottonField)) << "the cotton field is open from the start";
    EXPECT_TRUE(Live(t.TShirtCheckout)) << "the T-shirt checkout is open from the start";
}

TEST_F(LevelOneTest, PlayedByTouchTheTutorialOpensTheLevelInOrderAndTheLastPurchaseRevealsTheFinish) {
    StartLevelOne(20000);  // a rich returning player: the money is not what is tested here
    Tutorial& t = TheTutorial();
    TapStart();
    ASSERT_EQ(ReachedStep(), 1);
    Rest();
    ASSERT_TRUE(AdvancesTo(2, 0.1f));
    Rest();

    // The first loop: cotton, the first machine, T-shirts sold all at once, the cash collected.
    ASSERT_TRUE(HarvestFrom<CottonPlant>(t.CottonField->gameObject(), 6));
    ASSERT_TRUE(AdvancesTo(3, 1));
    Rest();
    ASSERT_TRUE(BuyOn("ClothMachine1UnlockZone"));
    ASSERT_TRUE(AdvancesTo(4, 1));
    Rest();
    ASSERT_TRUE(Feed(*t.ClothMachine1));
    ASSERT_TRUE(AdvancesTo(5, 10));
    Rest();
    ASSERT_TRUE(PickUp(*t.ClothMachine1, 0, 5));
    ASSERT_TRUE(AdvancesTo(6, 1));
    Rest();
    ASSERT_TRUE(Sell(*t.TShirtCheckout));
    ASSERT_TRUE(AdvancesTo(7, 5));
    Rest();
    ASSERT_TRUE(Collect(*t.TShirtCheckout->CashStack));
    ASSERT_TRUE(AdvancesTo(8, 1));
    Rest();
    for (const char* revealed : {"SheepFieldUnlockZone", "CottonFieldUnlockZone", "CottonFieldWorkerZone", "Trashcan",
                                 "PullOverLockedMarker", "IronFieldLockedMarker"})
        EXPECT_TRUE(LiveNamed(revealed)) << revealed;

    // The sheep field: the first machine becomes the double one and the pullover checkout opens.
    ASSERT_TRUE(BuyOn("SheepFieldUnlockZone"));
    ASSERT_TRUE(AdvancesTo(9, 1));
    Rest();
    EXPECT_TRUE(LiveNamed("SheepWorkerZone"));
    EXPECT_TRUE(Live(t.ClothMachine1_2_1));
    EXPECT_FALSE(Live(t.ClothMachine1));
    EXPECT_TRUE(Live(t.PullOverCheckout));
    EXPECT_FALSE(LiveNamed("PullOverLockedMarker")) << "gone with its cover";

    // 50 coins earned with the double machine show the second machine's panel.
    ClothMachine& doubleMachine = *t.ClothMachine1_2_1;
    const float noted = Balance();
    ASSERT_TRUE(HarvestFrom<CottonPlant>(t.CottonField->gameObject(), 8));
    ASSERT_TRUE(Feed(doubleMachine));
    ASSERT_TRUE(HarvestFrom<Sheep>(t.SheepField->gameObject(), 8));
    ASSERT_TRUE(Feed(doubleMachine));
    ASSERT_TRUE(PickUp(doubleMachine, 0, 8));
    ASSERT_TRUE(Sell(*t.TShirtCheckout));
    ASSERT_TRUE(Collect(*t.TShirtCheckout->CashStack));
    ASSERT_TRUE(AdvancesTo(10, 3)) << "earned " << Balance() - noted;
    Rest();
    ASSERT_TRUE(Live(t.ClothMachine2UnlockZone.get()));

    // The second machine opens the robes checkout and shows the iron field's panel; the iron
    // field upgrades that machine and opens the jacket checkout.
    ASSERT_TRUE(BuyOn("ClothMachine2UnlockZone"));
    ASSERT_TRUE(AdvancesTo(11, 1));
    Rest();
    EXPECT_TRUE(Live(t.RobesCheckout));
    ASSERT_TRUE(BuyOn("IronFieldUnlockZone"));
    ASSERT_TRUE(AdvancesTo(12, 1));
    Rest();
    EXPECT_TRUE(Live(t.ClothMachine2_2));
    EXPECT_TRUE(Live(t.JacketCheckout));
    EXPECT_TRUE(LiveNamed("IronWorkerZone"));

    // The tutorial is over; the last panel waits for the second cotton field as well, and only
    // its purchase shows the finish zone.
    EXPECT_FALSE(LiveNamed("SheepField2UnlockZone"));
    EXPECT_FALSE(LiveNamed("FinishZone"));
    ASSERT_TRUE(BuyOn("CottonFieldUnlockZone"));
    EXPECT_TRUE(LiveNamed("SheepField2UnlockZone"));
    EXPECT_FALSE(LiveNamed("FinishZone"));
    ASSERT_TRUE(BuyOn("SheepField2UnlockZone"));
    EXPECT_TRUE(LiveNamed("FinishZone"));
    EXPECT_EQ(Game().GameState(), Managers::GameStates::GAME);
    // The character stops as the level completes, at the zone's edge.
    WalkTo(Object("FinishZone").transform().position(), 0.3f);
    EXPECT_LT(DistanceTo(Object("FinishZone").transform().position()), 2.0f);
    EXPECT_EQ(Game().GameState(), Managers::GameStates::LEVELCOMPLETE);
    EXPECT_EQ(ReachedStep(), 12);
}

TEST_F(LevelOneTest, ARestartResumesWithTheStepTheBalanceAHalfPaidPanelAndWhatWasBought) {
    StartLevelOne();
    Tutorial& t = TheTutorial();
    TapStart();
    Rest();
    ASSERT_TRUE(AdvancesTo(2, 0.1f));
    Rest();
    ASSERT_TRUE(HarvestFrom<CottonPlant>(t.CottonField->gameObject(), 5));
    ASSERT_TRUE(AdvancesTo(3, 1));
    Rest();

    // Paid in part: stepped off after a second of paying.
    PurchasePanelUI& panel = Panel("ClothMachine1UnlockZone");
    ASSERT_TRUE(WalkTo(panel.transform().position(), 0.3f));
    RunSeconds(1.5f);
    ASSERT_TRUE(WalkTo(panel.transform().position() + engine::Vector3(4, 0, 0), 0.3f));
    const float balance = Balance(), remaining = panel.CurrentPrice();
    ASSERT_GT(remaining, 0);
    ASSERT_LT(remaining, panel.Price);
    Restart();
    EXPECT_EQ(ReachedStep(), 3);
    EXPECT_FLOAT_EQ(Balance(), balance);
    EXPECT_FLOAT_EQ(Panel("ClothMachine1UnlockZone").CurrentPrice(), remaining);
    EXPECT_TRUE(LiveNamed("ClothMachine1UnlockZone"));

    // Bought, then restarted: the machine stands and its panel is gone.
    TapStart();
    Rest();
    ASSERT_TRUE(BuyOn("ClothMachine1UnlockZone"));
    ASSERT_TRUE(AdvancesTo(4, 1));
    const float after = Balance();
    // Quit before what the advance switched has settled: the step before comes back, its
    // condition holds again and it advances again.
    Restart();
    EXPECT_EQ(ReachedStep(), 3);
    TapStart();
    ASSERT_TRUE(AdvancesTo(4, 1));
    Rest();
    Restart();
    EXPECT_EQ(ReachedStep(), 4);
    EXPECT_FLOAT_EQ(Balance(), after);
    EXPECT_TRUE(Live(TheTutorial().ClothMachine1));
    EXPECT_FALSE(LiveNamed("ClothMachine1UnlockZone"));
    EXPECT_FALSE(LiveNamed("SheepFieldUnlockZone"));
}

}  // namespace
