// What a player sees at each advance: the arrow over the next point, taken from and given back
// to the pool "Arrow", and the camera pass with the joystick frozen; and the step kept across a
// restart.

#include <gtest/gtest.h>

#include "production/cloth_machine.h"
#include "sources/cotton_field.h"
#include "tutorial_fixture.h"

namespace {

using engine::Vector3;
using tutorial_testing::TutorialTest;

TEST_F(TutorialTest, AFreshGameAdvancesInItsFirstFrameOfPlayAndFreezesTheJoystickForTheCameraPass) {
    StartTutorial();
    // The cotton field locked, so that nothing follows the first advance.
    TheTutorial().CottonField->gameObject().SetActive(false);
    RunSeconds(1);
    EXPECT_EQ(ReachedStep(), 0) << "the menu pauses the tutorial";
    EXPECT_EQ(StoredStep(), -1);
    EXPECT_TRUE(Arrows().empty());

    EnterGame();
    EXPECT_EQ(ReachedStep(), 1);
    ASSERT_EQ(Arrows().size(), 1u);
    Arrow& arrow = *Arrows().front();
    EXPECT_EQ(arrow.gameObject().name, "Arrow");
    EXPECT_EQ(arrow.transform().parent(), nullptr);
    EXPECT_EQ(arrow.transform().position(), ArrowPlace(0));
    EXPECT_TRUE(Shown(arrow));
    const Vector3 point = TheTutorial().StepPointList[0]->position();
    ASSERT_TRUE(Camera().Player);
    EXPECT_NE(Camera().Player.get(), &Body());
    EXPECT_EQ(Camera().Player->position(), point) << "the camera glides to the step point";
    EXPECT_TRUE(Camera().Lerp);
    EXPECT_FLOAT_EQ(Camera().LerpValue, 0.25f);

    // A drag moves nothing while the camera is away and on its way back.
    Press();
    DragBy({0, 128});
    const Vector3 start = Body().position();
    RunSeconds(1.5f);
    EXPECT_EQ(Camera().Player.get(), &Body()) << "back to the character after 1.5 s";
    EXPECT_TRUE(Camera().Lerp);
    RunSeconds(0.8f);
    EXPECT_EQ(Body().position(), start);
    Release();

    RunSeconds(0.3f);
    EXPECT_FALSE(Camera().Lerp);
    EXPECT_FLOAT_EQ(Camera().LerpValue, 0.05f);
    EXPECT_EQ(Engine().Find("TutorialCameraTarget"), nullptr) << "the temporary target is gone";
    EXPECT_GT(DragDistance(0.5f), 1.0f) << "the joystick is free after the pass";
    EXPECT_EQ(ReachedStep(), 1);
}

TEST_F(TutorialTest, EachAdvanceTakesItsArrowFromThePoolAndGivesThePreviousOneBack) {
    StartTutorial();
    EnterGame();
    ASSERT_EQ(Arrows().size(), 1u);
    Arrow* first = Arrows().front();
    PassOver();

    // The open cotton field holds at once.
    ASSERT_TRUE(AdvancesTo(2, 0.1f));
    ASSERT_EQ(Arrows().size(), 1u);
    Arrow* second = Arrows().front();
    EXPECT_NE(second, first);
    EXPECT_FALSE(first->gameObject().activeSelf()) << "the previous arrow went back";
    EXPECT_EQ(second->transform().position(), ArrowPlace(1));
    PassOver();

    CarryCotton(5);
    ASSERT_TRUE(AdvancesTo(3, 0.1f));
    ASSERT_EQ(Arrows().size(), 1u);
    EXPECT_EQ(Arrows().front(), first) << "taken again from the pool";
    EXPECT_EQ(first->transform().position(), ArrowPlace(2));
    EXPECT_TRUE(Shown(*first));
    EXPECT_FALSE(second->gameObject().activeSelf());
}

TEST_F(TutorialTest, ARestartResumesAtTheStoredStepAndWaitsForItsConditionAgain) {
    StartTutorial();
    EnterGame();
    ASSERT_TRUE(AdvancesTo(1, 0.1f));
    PassOver();
    ASSERT_TRUE(AdvancesTo(2, 0.1f));
    PassOver();
    CarryCotton(5);
    ASSERT_TRUE(AdvancesTo(3, 0.1f));
    PassOver();

    Restart();
    EXPECT_EQ(ReachedStep(), 3);
    EXPECT_TRUE(Live(TheTutorial().ClothMachine1UnlockZone.get())) << "the revealed panel is restored by the save";
    EnterGame();
    RunSeconds(3);
    EXPECT_EQ(ReachedStep(), 3) << "the first machine is still locked";
    EXPECT_TRUE(Arrows().empty());
    EXPECT_GT(DragDistance(0.5f), 1.0f) << "no camera pass, no frozen joystick";
    // The machine runs at its editor delay until the step sets it.
    EXPECT_FLOAT_EQ(TheTutorial().ClothMachine1->ClothCreateDelay, 1.0f);

    ASSERT_TRUE(Buy(TheTutorial().ClothMachine1UnlockZone));
    ASSERT_TRUE(AdvancesTo(4, 1));
    EXPECT_FLOAT_EQ(TheTutorial().ClothMachine1->ClothCreateDelay, 0.25f);
    ASSERT_EQ(Arrows().size(), 1u);
    EXPECT_EQ(Arrows().front()->transform().position(), ArrowPlace(3));
}

}  // namespace
