// The cotton field: plants on the field's grid, the harvest pace and yield, one haptic per
// harvest, regrowth and the recovery delay changed while plants wait.

#include "sources/cotton.h"

#include <gtest/gtest.h>

#include <vector>

#include "source_fixture.h"
#include "sources/cotton_field.h"
#include "sources/cotton_plant.h"

using namespace engine;
using namespace sources_test;

namespace {

// Each test tunes the linked templates first and then calls Field(), so the plants it makes start
// with those settings. The three pointers belong to the engine of the last SetUp() and must be
// fetched again after a restart.
class CottonTest : public SourcesTest {
protected:
    void SetUp() override {
        SourcesTest::SetUp();
        fieldTemplate = &Template<CottonField>("CottonField");
        plantTemplate = fieldTemplate->CottonPlantTemplate.get();
        cotton = plantTemplate->CottonTemplate.get();
    }

    // Writes the size into the shared field template, so a later call in the same test must pass
    // its own size again.
    CottonField& Field(Vector2Int size, Vector3 at = {0, 0, 0}) {
        fieldTemplate->GridSize = size;
        fieldTemplate->Spacing = 3;
        return Engine().Instantiate(*fieldTemplate, at, Quaternion::identity());
    }
    CottonPlant& Plant(CottonField& field, int x = 0, int y = 0) {
        return *field.CottonPlantGrid->GridMap.at(x).at(y)->Object;
    }
    // The template is not in this list: the zero-yield case below expects it to be empty while the
    // cotton template exists.
    std::vector<Cotton*> LooseCotton() { return Engine().FindObjectsOfType<Cotton>(); }

    Cotton* cotton = nullptr;
    CottonPlant* plantTemplate = nullptr;
    CottonField* fieldTemplate = nullptr;
};

TEST_F(CottonTest, PlantsStandOnTheFieldGridAndKnowTheFieldsCentreAndHalfWidth) {
    CottonField& field = Field({3, 2}, {5, 0, 5});
    ASSERT_EQ(field.CottonPlantGrid->GridList.size(), 6u);
    for (const auto& cell : field.CottonPlantGrid->GridList) {
        EXPECT_EQ(cell->Object->gameObject().name, "CottonPlant") << "taken from the pool named after the template";
        EXPECT_EQ(cell->Object->transform().parent(), &field.transform());
        EXPECT_EQ(cell->Object->Center, Vector3(5, 0, 5));
        // Half the width along x: 3 columns * spacing 3 / 2 = 4.5.
        EXPECT_EQ(cell->Object->Radius, 4.5f);
    }
    // The grid is centred on the field. Column 2 of 3 lies one spacing right of the centre, 5 + 3
    // = 8, and row 1 of 2 lies half a spacing past it, 5 + 1.5 = 6.5.
    EXPECT_EQ(Plant(field, 2, 1).transform().position(), Vector3(8, 0, 6.5f));
}

TEST_F(CottonTest, APlayerHarvestsAFreshPlantAfterHitAmountHitsWithOneHapticPerHarvest) {
    plantTemplate->HitAmount = 3;
    CottonPlant& plant = Plant(Field({1, 1}));
    engine::Haptics::Clear();
    AddPlayerZone(plant.transform().position());
    // Hits fall every 0.25 s of contact, so 0.7 s holds those at 0.25 and 0.5. The third, which
    // harvests at HitAmount 3, falls inside the next 0.1 s.
    Seconds(0.7f);
    EXPECT_TRUE(plant.IsActive);
    EXPECT_EQ(Haptics(), 0) << "hits alone give no haptic";
    EXPECT_EQ(plant.HarvestParticle->PlayCount(), 2);
    Seconds(0.1f);
    EXPECT_FALSE(plant.IsActive) << "harvested 0.75 s after arrival";
    EXPECT_EQ(Haptics(), 1);
    EXPECT_EQ(plant.HarvestParticle->PlayCount(), 3);
    EXPECT_EQ(LooseCotton().size(), 1u);

    // Bolls shrink after the shake, then the body; the body is left at (1, 2, 1) and hidden.
    Seconds(0.7f);
    for (const auto& boll : plant.CottonList) EXPECT_FALSE(boll->gameObject().activeSelf());
    EXPECT_FALSE(plant.PlantVisual->activeSelf());
    EXPECT_EQ(plant.PlantVisual->transform().localScale(), Vector3(1, 2, 1));
    EXPECT_EQ(Haptics(), 1) << "a harvested plant ignores the zone";
}

TEST_F(CottonTest, TheYieldIsRoundedUpAndBelowOneIsTheChanceOfOneItem) {
    struct Case {
        float amount;
        std::size_t items;
    };
    for (const Case& c : {Case{2.5f, 3}, Case{1, 1}, Case{3, 3}, Case{0, 0}}) {
        // The restart clears away the cotton of the previous case, which would otherwise be
        // counted again. SetUp() has to follow it, because the ground and the templates must exist
        // in the new engine.
        RestartEngine();
        SetUp();
        plantTemplate->HitAmount = 1;
        plantTemplate->CottonSpawnAmount = c.amount;
        CottonPlant& plant = Plant(Field({1, 1}));
        AddPlayerZone(plant.transform().position());
        // Long enough for the hit at 0.25 s, which harvests at HitAmount 1, and too short for a
        // second one at 0.5 s.
        Seconds(0.4f);
        EXPECT_FALSE(plant.IsActive) << c.amount;
        EXPECT_EQ(LooseCotton().size(), c.items) << c.amount;
    }
    plantTemplate->CottonSpawnAmount = 0.5f;
    int items = 0;
    // Asks the template directly, without a scene. At a chance of 0.5, 400 draws give 200 on
    // average with a standard deviation of 10, so the bounds lie four deviations away on either
    // side.
    for (int i = 0; i < 400; ++i) items += plantTemplate->HarvestCount();
    EXPECT_GT(items, 160);
    EXPECT_LT(items, 240);
}

TEST_F(CottonTest, APlantRegrowsAndAZoneThatWaitedOnItHitsAtTheFirstStepItIsRipe) {
    plantTemplate->HitAmount = 2;
    plantTemplate->RecoverDelay = 2;
    CottonPlant& plant = Plant(Field({1, 1}));
    ZoneProbe& zone = AddPlayerZone(plant.transform().position());
    Seconds(0.6f);
    ASSERT_FALSE(plant.IsActive);
    EXPECT_EQ(zone.exits, 1);
    const int plays = plant.HarvestParticle->PlayCount();

    int steps = 0, regrowing = -1;
    bool hidden = false;
    while (!plant.IsActive && steps < 200) {
        Steps(1);
        ++steps;
        // The body is still shown just after the harvest, while it shakes and shrinks. It must be
        // seen hidden once before a shown body counts as regrowing, or the first step would be
        // taken for the start.
        hidden = hidden || !plant.PlantVisual->activeSelf();
        if (hidden && regrowing < 0 && plant.PlantVisual->activeSelf()) regrowing = steps;
    }
    ASSERT_GT(regrowing, 0);
    // 0.05 s, rounded up to whole frames of 0.02 s.
    EXPECT_NEAR((steps - regrowing) * kStep, 0.07f, 0.011f) << "ripe 0.05 s after the body starts growing";
    ASSERT_TRUE(plant.IsActive);
    EXPECT_EQ(zone.enters, 2) << "the zone still there hears the plant again";
    for (const auto& boll : plant.CottonList) EXPECT_TRUE(boll->gameObject().activeSelf());
    // The second enter plays no particle by itself; the hit comes with the step below.
    EXPECT_EQ(plant.HarvestParticle->PlayCount(), plays);
    Steps(1);
    EXPECT_EQ(plant.HarvestParticle->PlayCount(), plays + 1) << "hit at the first physics step after it is ripe";

    // At HitAmount 2 another hit would harvest the plant again, so the zone goes before the body
    // and bolls grow to full size.
    zone.gameObject().SetActive(false);
    Seconds(0.6f);
    EXPECT_EQ(plant.PlantVisual->transform().localScale(), Vector3::one());
    for (std::size_t i = 0; i < plant.CottonList.size(); ++i)
        EXPECT_EQ(plant.CottonList[i]->transform().localScale(), plant.CottonScaleList[i]) << "boll " << i;
}

TEST_F(CottonTest, ANewRecoveryDelayAppliesToEveryPlantAlsoOneAlreadyWaiting) {
    plantTemplate->HitAmount = 1;
    plantTemplate->RecoverDelay = 5;
    CottonField& field = Field({2, 1});
    CottonPlant& waiting = Plant(field, 0, 0);
    GameObject& zone = AddPlayerZone(waiting.transform().position()).gameObject();
    Seconds(0.3f);
    zone.SetActive(false);
    ASSERT_FALSE(waiting.IsActive);

    Seconds(1);
    // About 1.05 s of the old 5 s wait has passed. The new delay still counts from the harvest:
    // 1.05 + 28.3 s falls short of 30 and one more second passes it. A wait restarted here would
    // end only after about 31 s and fail the last check.
    field.UpdatePlantsRecovery(30);
    EXPECT_EQ(Plant(field, 1, 0).RecoverDelay, 30);
    Seconds(28.3f);
    EXPECT_FALSE(waiting.IsActive) << "29.5 s after the harvest";
    Seconds(1);
    EXPECT_TRUE(waiting.IsActive) << "30.5 s after the harvest";
}

TEST_F(CottonTest, AWorkerHarvestsOnlyPlantsOfItsOwnField) {
    plantTemplate->HitAmount = 1;
    plantTemplate->CottonSpawnAmount = 2;
    CottonField& field = Field({1, 1});
    CottonField& other = Field({1, 1}, {20, 0, 20});
    CottonPlant& plant = Plant(field);
    auto& stranger = AddWorkerZone<CottonField>(plant.transform().position(), true, &other);
    Seconds(1);
    EXPECT_TRUE(plant.IsActive) << "a worker of another field does not harvest";

    // The zone never left the plant, so this passes only if the field is asked for again during
    // the visit and not just on entering.
    stranger.field = &field;
    engine::Haptics::Clear();
    Seconds(0.3f);
    EXPECT_FALSE(plant.IsActive);
    EXPECT_EQ(Haptics(), 0);
    Seconds(0.8f);
    ASSERT_EQ(LooseCotton().size(), 2u);
    for (Cotton* item : LooseCotton())
        EXPECT_LT(Vector3::Distance(item->transform().position(), stranger.transform().position()), 1e-3f);
}

}  // namespace
