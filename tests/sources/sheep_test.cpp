// The sheep pasture: its cells and sheep, the shearing pace, bare sheep and regrowth, the wool
// thrown to the player's ground and to a worker.

#include "sources/sheep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/pooling/pool_shortcuts.h"
#include "source_fixture.h"
#include "sources/resource_throw.h"
#include "sources/sheep_field.h"
#include "sources/wool.h"

using namespace engine;
using namespace sources_test;

namespace {

// Settings go into sheepTemplate and fieldTemplate before Pasture() or LoneSheep() is called. Both
// pointers must be fetched again by SetUp() after an engine restart.
class SheepTest : public SourcesTest {
protected:
    void SetUp() override {
        SourcesTest::SetUp();
        fieldTemplate = &Template<SheepField>("SheepField");
        sheepTemplate = fieldTemplate->SheepTemplate.get();
        wool = sheepTemplate->WoolTemplate.get();
    }

    // A pasture at `at`; its sheep come 0.5 s after it.
    SheepField& Pasture(Vector2Int size, float spacing, int amount, Vector3 at = {4, 0, 3}) {
        fieldTemplate->GridSize = size;
        fieldTemplate->Spacing = spacing;
        fieldTemplate->SheepAmount = amount;
        return Engine().Instantiate(*fieldTemplate, at, Quaternion::identity());
    }

    // A pasture of one cell with one sheep standing at its centre.
    Sheep& LoneSheep(Vector3 at = {4, 0, 3}) {
        // A cell is two spacings wide, so a 2 by 2 pasture at spacing 1 has one cell, centred on
        // `at`. The wait then passes the 0.5 s after which the sheep appear; before it SheepList
        // is empty and at(0) would throw.
        SheepField& field = Pasture({2, 2}, 1, 1, at);
        Seconds(0.6f);
        return *field.SheepList.at(0);
    }

    // Counts the tufts still shown. A full coat in these tests is four.
    static int Tufts(const Sheep& sheep) {
        return static_cast<int>(std::count_if(sheep.WoolList.begin(), sheep.WoolList.end(),
                                              [](const auto& tuft) { return tuft->activeSelf(); }));
    }

    std::vector<Wool*> LooseWool() { return Engine().FindObjectsOfType<Wool>(); }

    Wool* wool = nullptr;
    Sheep* sheepTemplate = nullptr;
    SheepField* fieldTemplate = nullptr;
};

TEST_F(SheepTest, APastureCutsItsRectangleIntoCellsAndPlacesItsSheepHalfASecondLater) {
    // At spacing 1 a cell is 2 wide, so 6 by 4 gives 3 columns and 2 rows. The rectangle runs from
    // x 7 to 13 and z -7 to -3, which puts the first cell's centre at (8, -6) and the last one's
    // at (12, -4).
    SheepField& field = Pasture({6, 4}, 1, 3, {10, 0, -5});
    ASSERT_EQ(field.GridMap.size(), 3u);
    ASSERT_EQ(field.GridMap[0].size(), 2u);
    EXPECT_EQ(field.GridMap[0][0]->WorldPosition, Vector3(8, 0, -6));
    EXPECT_EQ(field.GridMap[2][1]->WorldPosition, Vector3(12, 0, -4));
    EXPECT_EQ(field.EmptyCells().size(), 6u);
    EXPECT_EQ(field.EmptyCells()[1], field.GridMap[0][1]) << "free cells start column by column";

    int steps = 0;
    while (field.SheepList.empty() && steps < 100) {
        Steps(1);
        ++steps;
    }
    // The tolerance is one step of 0.02 s and a little for rounding.
    EXPECT_NEAR(steps * kStep, 0.5f, 0.021f);
    ASSERT_EQ(field.SheepList.size(), 3u);
    EXPECT_EQ(field.SheepList[0]->Radius, 0) << "the sheep learn their pasture a moment later";
    Steps(1);
    std::vector<Vector3> places;
    Steps(2);  // each sets off on its second frame
    for (const auto& sheep : field.SheepList) {
        EXPECT_EQ(sheep->gameObject().name, "Sheep");
        EXPECT_EQ(sheep->Field.get(), &field);
        EXPECT_EQ(sheep->Center, Vector3(10, 0, -5));
        // Half the pasture's width along x, 6 / 2.
        EXPECT_EQ(sheep->Radius, 3);
        places.push_back(sheep->DestinationSetter->Destination);
    }
    // Each sheep has set off to a cell of its own: three cells taken, three free.
    EXPECT_EQ(field.EmptyCells().size(), 3u);
    // Compares every pair of destinations, since two sheep sent to the same cell would stand in
    // each other.
    for (std::size_t i = 0; i < places.size(); ++i)
        for (std::size_t j = i + 1; j < places.size(); ++j) EXPECT_NE(places[i], places[j]);
}

TEST_F(SheepTest, CellCountsRoundToTheNearestWholeCellAndHalvesToEven) {
    struct Case {
        int size;
        float spacing;
        std::size_t cells;
    };
    // Cells per side are size / (2 * spacing): 10 / 2 = 5 and 9 / 3 = 3 are exact, 5 / 2 = 2.5
    // goes down to 2 and 7 / 2 = 3.5 goes up to 4. Plain rounding up of halves would give 3 for
    // the second case.
    for (const Case& c : {Case{10, 1, 5}, Case{5, 1, 2}, Case{7, 1, 4}, Case{9, 1.5f, 3}}) {
        SheepField& field = Pasture({c.size, c.size}, c.spacing, 0);
        EXPECT_EQ(field.GridMap.size(), c.cells) << c.size << " / " << c.spacing;
    }
}

TEST_F(SheepTest, ASheepSettingOffFreesTheCellUnderItAndReservesAFreeOne) {
    // Made without sheep, so that none of them takes or frees a cell while the test does so by
    // hand.
    SheepField& field = Pasture({6, 4}, 1, 0, {0, 0, 0});
    // Positions beyond the pasture count as its edge cells.
    EXPECT_EQ(field.GetGridCell({-50, 0, 50}), field.GridMap[0][1]);
    // The pasture spans x -3 to 3 and z -2 to 2. An x of 2.5 lies in the last column, from 1 to 3,
    // and a z of -0.5 in the first row, from -2 to 0.
    EXPECT_EQ(field.GetGridCell({2.5f, 0, -0.5f}), field.GridMap[2][0]);

    std::vector<SheepField::Cell> reserved;
    for (int i = 0; i < 5; ++i) reserved.push_back(field.GetUpdateRandomEmptyGrid(field.GridMap[2][1]->WorldPosition));
    // [2][1] was free already and goes in twice; each call takes one occurrence of its pick away.
    for (const auto& cell : reserved) {
        const auto copies = std::count(field.EmptyCells().begin(), field.EmptyCells().end(), cell);
        EXPECT_LE(copies, 1);
    }
    EXPECT_GE(field.EmptyCells().size(), 1u);
}

TEST_F(SheepTest, ShearingHitsAtOnceThenEveryCropDelayAndCutsATuftEveryHitAmountHits) {
    for (int hitAmount : {1, 2}) {
        RestartEngine();
        SetUp();
        sheepTemplate->HitAmount = hitAmount;
        sheepTemplate->CropDelay = 1;
        Sheep& sheep = LoneSheep();
        engine::Haptics::Clear();
        AddPlayerZone(sheep.transform().position());
        // Taken before the first contact, so the check below measures what the hit adds and does
        // not depend on earlier plays.
        const int particlePlays = sheep.CropParticle->PlayCount();

        Steps(2);  // the zone enters, then stays: the first contact hits at once
        EXPECT_EQ(Haptics(), 1) << "HitAmount " << hitAmount;
        EXPECT_EQ(sheep.CropParticle->PlayCount(), particlePlays + 1);
        // The first hit cuts a tuft at once at HitAmount 1; at HitAmount 2 it is half the work and
        // the coat stays whole.
        EXPECT_EQ(Tufts(sheep), hitAmount == 1 ? 3 : 4);
        EXPECT_FALSE(sheep.AI->canMove()) << "a sheep being sheared stands";
        EXPECT_TRUE(sheep.Animator->GetBool("Idle"));
        EXPECT_FALSE(sheep.Animator->GetBool("Move"));

        for (int second = 1; second <= 3; ++second) {
            // Hits come at about 0, 1 and 2 s. Looking at about 0.5, 1.5 and 2.5 s keeps a step of
            // rounding from moving a hit across a check.
            Seconds(second == 1 ? 0.5f : 1);  // half-way between two hits
            EXPECT_EQ(Haptics(), second) << "HitAmount " << hitAmount << ", one haptic per hit";
            // Whole-number division: HitAmount 1 leaves 3, 2, 1 tufts after the three hits,
            // HitAmount 2 leaves 4, 3, 3.
            EXPECT_EQ(Tufts(sheep), 4 - second / hitAmount) << "HitAmount " << hitAmount;
        }
    }
}

TEST_F(SheepTest, TwoZonesShearOneSheepFasterAndTheCountsStayForTheNextVisitor) {
    sheepTemplate->HitAmount = 2;
    sheepTemplate->CropDelay = 1;
    Sheep& sheep = LoneSheep();
    engine::Haptics::Clear();
    ZoneProbe& zone = AddPlayerZone(sheep.transform().position());
    GameObject& second = AddPlayerZone(sheep.transform().position()).gameObject();
    Steps(2);
    EXPECT_EQ(Haptics(), 1) << "the second stay of the step finds the timer just reset";
    // Two zones for 0.5 s add 2 * 0.5 = 1 s to the shared timer, a full CropDelay, so the second
    // hit falls here and finishes the first tuft.
    Seconds(0.5f);
    EXPECT_EQ(Haptics(), 2) << "both zones add their step time to the sheep's one timer";
    EXPECT_EQ(Tufts(sheep), 3);

    // The first zone's visit ends with one hit on the second tuft; a later visitor finishes it.
    second.SetActive(false);
    // One zone alone needs the whole second for the third hit, and roughly 0.1 s is left on the
    // timer when it goes.
    Seconds(1.1f);
    ASSERT_EQ(Haptics(), 3);
    EXPECT_EQ(Tufts(sheep), 3);
    zone.gameObject().SetActive(false);
    // Time without a zone must add nothing to the contact timer. If it did, the next visitor would
    // hit at once and the count of 3 below would fail.
    Seconds(2);
    AddPlayerZone(sheep.transform().position());
    Seconds(0.6f);
    EXPECT_EQ(Haptics(), 3) << "the contact timer goes on from where the last visit left it";
    // With the remainder of about 0.1 s, 0.6 s of contact stays under CropDelay and 1.1 s passes
    // it. The fourth hit is the second one on the second tuft, so that tuft falls.
    Seconds(0.5f);
    EXPECT_EQ(Haptics(), 4);
    EXPECT_EQ(Tufts(sheep), 2) << "the hit count on the tuft is kept for the next visitor";
}

TEST_F(SheepTest, ABareSheepWalksOnIgnoresZonesAndRegrowsAllItsTuftsAtOnce) {
    sheepTemplate->HitAmount = 1;
    sheepTemplate->CropDelay = 0.1f;
    sheepTemplate->RecoverDelay = 6;
    sheepTemplate->MoveDelayRange = {1, 2};
    SheepField& field = Pasture({8, 2}, 1, 1, {0, 0, 0});  // four cells in a row, all inside the zone
    Seconds(0.6f);
    Sheep& sheep = *field.SheepList.at(0);
    engine::Haptics::Clear();
    ZoneProbe& zone = AddPlayerZone({0, 0, 0});
    // The farthest corner of the 8 by 2 pasture is about 4.1 from its centre, so the zone covers
    // the sheep wherever it walks.
    zone.GetComponent<SphereCollider>()->radius = 5;

    // The hits fall at once and then every 0.1 s, so four of them, one a tuft, are done well
    // before 0.5 s.
    Seconds(0.5f);
    ASSERT_EQ(Tufts(sheep), 0);
    EXPECT_FALSE(sheep.IsActive);
    EXPECT_EQ(Haptics(), 4);
    EXPECT_EQ(zone.exits, 1) << "the bare sheep's trigger stops tracking";
    EXPECT_TRUE(sheep.AI->canMove()) << "sheared bare, it walks on";

    float walked = 0;
    Vector3 last = sheep.transform().position();
    for (int i = 0; i < 250; ++i) {  // five seconds
        Steps(1);
        // Sums the path step by step, because the distance between start and end could be small
        // for a sheep that walked out and came back.
        walked += Vector3::Distance(sheep.transform().position(), last);
        last = sheep.transform().position();
    }
    EXPECT_GT(walked, 1.0f) << "it wanders between the cells";
    EXPECT_EQ(Haptics(), 4) << "a bare sheep ignores the zone";

    Seconds(0.9f);  // 6.1 s bare: regrown, the tufts not yet back
    EXPECT_TRUE(sheep.IsActive);
    EXPECT_EQ(zone.enters, 2) << "the zone still on it hears it again at once";
    EXPECT_EQ(Tufts(sheep), 0);
    // The sheep is ripe again before its tufts return. Taking the zone away now keeps new hits
    // from cutting the coat that is counted next.
    zone.gameObject().SetActive(false);
    Seconds(0.3f);
    EXPECT_EQ(Tufts(sheep), 4) << "all four tufts come back together";
}

TEST_F(SheepTest, WoolThrownForThePlayerLandsWithinTheScatterRadiusAndIsPickableAfterItsHop) {
    sheepTemplate->HitAmount = 1;
    sheepTemplate->WoolSpawnAmount = 6;
    // The long delay keeps the sheep in place once it has arrived, so the position read below
    // still holds when the wool is thrown and lands.
    sheepTemplate->MoveDelayRange = {100, 101};
    SheepField& field = Pasture({10, 10}, 1, 1, {0, 0, 0});
    Seconds(6);  // it walks to a cell of its own and stands there
    Sheep& sheep = *field.SheepList.at(0);
    const Vector3 at = sheep.transform().position();
    const float r = ResourceThrow::ScatterRadius(sheep.Center, sheep.Radius, at);
    // Makes sure there is a real area to scatter in; with a radius near zero the distance check
    // would say little.
    ASSERT_GT(r, 0.5f);
    AddPlayerZone(at);

    Steps(2);
    std::vector<Wool*> thrown = LooseWool();
    ASSERT_EQ(thrown.size(), 6u);
    for (Wool* item : thrown) EXPECT_EQ(item->transform().parent()->gameObject().name, "[PoolParent]");
    // The hop ends between 0.7 and 0.8 s after the throw, and the trigger stays off until then, so
    // wool cannot be picked up in the air.
    Seconds(0.7f);
    for (Wool* item : thrown) EXPECT_FALSE(item->TriggerCollider->enabled()) << "still hopping";
    Seconds(0.1f);
    for (Wool* item : thrown) {
        EXPECT_TRUE(item->TriggerCollider->enabled());
        const Vector3 p = item->transform().position();
        // Measured on the ground plane alone; the height is checked separately against the
        // sheep's.
        EXPECT_LE(Vector2::Distance({p.x, p.z}, {at.x, at.z}), r + 1e-4f);
        EXPECT_NEAR(p.y, at.y, 1e-4f);
    }
}

TEST_F(SheepTest, TheScatterRadiusShrinksTowardsTheBorderAndIsZeroOnAndBeyondIt) {
    struct Case {
        Vector3 position;
        float radius;
    };
    const Vector3 center{10, 0, 10};
    // These results follow the distance to the nearest border, held between 0 and 2. With
    // half-width 4, (11, 8.5) is 2.5 from it and is held to 2, (13, 10) is 1 from it and gives 1,
    // and (16, 10) lies 2 outside and gives 0.
    for (const Case& c : {Case{{10, 0, 10}, 2}, Case{{11, 0, 8.5f}, 2}, Case{{13, 0, 10}, 1}, Case{{10, 0, 14}, 0},
                          Case{{16, 0, 10}, 0}})
        EXPECT_FLOAT_EQ(ResourceThrow::ScatterRadius(center, 4, c.position), c.radius)
            << c.position.x << ", " << c.position.z;
}

TEST_F(SheepTest, AWorkerShearsOnlySheepOfItsOwnPastureAndTheWoolFliesToItsZone) {
    enum class Visitor { OwnWorker, NoWorker, OtherPastureWorker, NothingCached };
    for (Visitor visitor :
         {Visitor::OwnWorker, Visitor::NoWorker, Visitor::OtherPastureWorker, Visitor::NothingCached}) {
        RestartEngine();
        SetUp();
        sheepTemplate->HitAmount = 1;
        sheepTemplate->WoolSpawnAmount = 2;
        Sheep& sheep = LoneSheep();
        // A pasture without sheep, there just to be a different field for the worker to belong to.
        SheepField& other = Pasture({2, 2}, 1, 0, {-20, 0, -20});
        engine::Haptics::Clear();
        const Vector3 zoneAt = sheep.transform().position() + Vector3{0.5f, 0, 0};
        auto& zone = AddWorkerZone<SheepField>(zoneAt, visitor != Visitor::NoWorker,
                                               visitor == Visitor::OtherPastureWorker ? &other : sheep.Field.get());
        // The collector was cached when it was added; disabling it takes the entry out while its
        // collider goes on touching the sheep.
        if (visitor == Visitor::NothingCached) zone.SetEnabled(false);
        const int label = static_cast<int>(visitor);

        Steps(2);
        // A cached zone without a worker shears like the pasture's own worker. Refused are a
        // worker of another pasture and a zone with nothing in the cache.
        const bool shears = visitor == Visitor::OwnWorker || visitor == Visitor::NoWorker;
        EXPECT_EQ(Tufts(sheep), shears ? 3 : 4) << label;
        EXPECT_EQ(sheep.AI->canMove(), !shears) << label << ": a worker that may not shear does not stop it either";
        EXPECT_EQ(Haptics(), 0) << "no haptic for a worker";
        if (!shears) {
            EXPECT_TRUE(LooseWool().empty()) << label;
            continue;
        }
        // The zone walks on; the hop catches up with it.
        zone.transform().SetPosition(zoneAt + Vector3{1, 0, 1});
        Seconds(0.8f);
        const std::vector<Wool*> thrown = LooseWool();
        // One tuft was cut, and it throws WoolSpawnAmount items.
        ASSERT_EQ(thrown.size(), 2u) << label;
        for (Wool* item : thrown) {
            EXPECT_LT(Vector3::Distance(item->transform().position(), zone.transform().position()), 1e-3f) << label;
            EXPECT_TRUE(item->TriggerCollider->enabled());
        }
        zone.gameObject().SetActive(false);
        Seconds(0.5f);
        EXPECT_TRUE(sheep.AI->canMove() == false) << "a worker's zone leaving does not restart the sheep";
    }
}

TEST_F(SheepTest, APlayersZoneLeavingLetsTheSheepWalkOn) {
    // At three hits a tuft, the single hit of the next two steps cuts nothing, so the sheep stands
    // because of the contact and not because of a lost tuft.
    sheepTemplate->HitAmount = 3;
    Sheep& sheep = LoneSheep();
    GameObject& zone = AddPlayerZone(sheep.transform().position()).gameObject();
    Steps(2);
    ASSERT_FALSE(sheep.AI->canMove());
    // The zone stays active and is moved far off, so its leaving is noticed by the physics step
    // and not through being switched off.
    zone.transform().SetPosition({30, 0, 30});
    Steps(1);
    EXPECT_TRUE(sheep.AI->canMove());
    EXPECT_FALSE(sheep.AI->isStopped());
}

TEST_F(SheepTest, WoolSwitchedOffGoesBackToItsPoolAndIsThrownAgain) {
    sheepTemplate->HitAmount = 1;
    sheepTemplate->WoolSpawnAmount = 1;
    sheepTemplate->CropDelay = 0.5f;
    Sheep& sheep = LoneSheep();
    AddPlayerZone(sheep.transform().position());
    Steps(2);
    std::vector<Wool*> first = LooseWool();
    ASSERT_EQ(first.size(), 1u);
    Seconds(0.3f);
    // Switched off in the middle of its hop, 0.3 s after the throw. It must leave the collider
    // cache as well as the scene, or a lookup would still find wool that lies in the pool.
    first[0]->gameObject().SetActive(false);
    EXPECT_EQ(CacheDictionaryShortcuts::GetCache<Wool>(*first[0]->TriggerCollider), nullptr);
    const std::size_t objects = Engine().ObjectCount();
    // Together with the 0.3 s before it this passes the CropDelay of 0.5 s, so exactly one more
    // tuft is cut and one more item is needed.
    Seconds(0.3f);  // the next tuft
    std::vector<Wool*> second = LooseWool();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0], first[0]) << "the item given back is the one taken again";
    EXPECT_EQ(Engine().ObjectCount(), objects);
    // Coming out of the pool puts the item back into the cache under the same collider.
    EXPECT_EQ(CacheDictionaryShortcuts::GetCache<Wool>(*second[0]->TriggerCollider), second[0]);
}

}  // namespace
