// The iron mine: ore pieces breaking in list order, the items and haptics per piece, the spent
// mine and its recovery, workers of other fields, and iron items reused from their pool.

#include "sources/iron.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "source_fixture.h"
#include "sources/iron_field.h"
#include "sources/iron_mine.h"

using namespace engine;
using namespace sources_test;

namespace {

// Notes the order in which ore pieces come back.
class ShownLog : public Component {
public:
    explicit ShownLog(std::shared_ptr<std::vector<std::string>> log) : _log(std::move(log)) {}
    // A copy shares the vector, so pieces made from the template's pieces write into the log that
    // the test holds.
    ShownLog(const ShownLog&) = default;

protected:
    void OnEnable() override { _log->push_back(gameObject().name); }

private:
    std::shared_ptr<std::vector<std::string>> _log;
};

// The values set in SetUp() are the defaults for these tests: two strikes a piece, one item a
// piece, three seconds of recovery. A test that needs others changes the template before calling
// Mine().
class IronTest : public SourcesTest {
protected:
    void SetUp() override {
        SourcesTest::SetUp();
        fieldTemplate = &Template<IronField>("IronField");
        mineTemplate = fieldTemplate->IronMineTemplate.get();
        iron = mineTemplate->IronTemplate.get();
        mineTemplate->HitAmount = 2;
        mineTemplate->IronSpawnAmount = 1;
        mineTemplate->RecoverDelay = 3;
    }

    // Returns the mine and not its field; a test that needs the field reaches it through the
    // mine's parent.
    IronMine& Mine(Vector3 at = {0, 0, 0}) {
        fieldTemplate->GridSize = {1, 1};
        IronField& field = Engine().Instantiate(*fieldTemplate, at, Quaternion::identity());
        return *field.IronMineGrid->GridList.at(0)->Object;
    }
    std::vector<Iron*> LooseIron() { return Engine().FindObjectsOfType<Iron>(); }
    static std::vector<bool> Shown(const IronMine& mine) {
        std::vector<bool> shown;
        for (const auto& piece : mine.IronMineList) shown.push_back(piece->activeSelf());
        return shown;
    }

    Iron* iron = nullptr;
    IronMine* mineTemplate = nullptr;
    IronField* fieldTemplate = nullptr;
};

TEST_F(IronTest, PiecesBreakInListOrderWithAnItemAndAHapticPerPieceUntilTheMineIsSpent) {
    IronMine& mine = Mine();
    engine::Haptics::Clear();
    ZoneProbe& zone = AddPlayerZone(mine.transform().position());
    Steps(1);  // the zone enters; strikes every 0.25 s of stay from the next step

    // One row per strike. At HitAmount 2 a piece goes on strikes 2, 4 and 6, so the odd rows
    // repeat the state before them.
    const std::vector<std::vector<bool>> shown = {{true, true, true},   {false, true, true},  {false, true, true},
                                                  {false, false, true}, {false, false, true}, {false, false, false}};
    for (int strike = 1; strike <= 6; ++strike) {
        Steps(13);  // 0.26 s: one strike
        EXPECT_EQ(Shown(mine), shown[strike - 1]) << "after strike " << strike;
        // Whole-number division gives 0, 1, 1, 2, 2, 3 items over the six strikes; the haptics
        // follow the same count.
        EXPECT_EQ(LooseIron().size(), static_cast<std::size_t>(strike / 2)) << "after strike " << strike;
        EXPECT_EQ(Haptics(), strike / 2) << "after strike " << strike;
        EXPECT_EQ(mine.IsActive, strike < 6) << "after strike " << strike;
    }
    EXPECT_EQ(mine.MineLevel(), 3);
    EXPECT_EQ(zone.exits, 1) << "the spent mine stops tracking";
    // Shorter than the RecoverDelay of 3 s, so the mine is still spent here and new iron could not
    // come from a recovered one.
    Seconds(1);
    EXPECT_EQ(LooseIron().size(), 3u) << "a spent mine ignores the zone";
}

TEST_F(IronTest, ASpentMineIsActiveAgainAfterRecoverDelayAndShowsItsPiecesLastToFirstALittleLater) {
    auto log = std::make_shared<std::vector<std::string>>();
    // The logs must be on the template's pieces before Mine() makes the mine from them.
    for (const auto& piece : mineTemplate->IronMineList) piece->AddComponent<ShownLog>(log);
    mineTemplate->HitAmount = 1;
    IronMine& mine = Mine();
    ZoneProbe& zone = AddPlayerZone(mine.transform().position());
    // One step to enter, then three strikes of 13 steps, each breaking a piece at HitAmount 1.
    Steps(1 + 3 * 13);
    ASSERT_FALSE(mine.IsActive);
    // A zone left in place would strike the mine again as soon as it recovers and spoil the level
    // and the pieces checked below. The log is emptied as well, so that it holds just the pieces
    // coming back.
    zone.gameObject().SetActive(false);
    log->clear();

    int steps = 0;
    // The limit of 400 steps is 8 s, well past the 3 s delay, so a mine that never recovers fails
    // the check below instead of hanging the test.
    while (!mine.IsActive && steps < 400) {
        Steps(1);
        ++steps;
    }
    EXPECT_NEAR(steps * kStep, 3, 0.05f);
    EXPECT_EQ(mine.MineLevel(), 0);
    EXPECT_EQ(Shown(mine), std::vector<bool>(3, false)) << "the pieces show a moment later";
    Seconds(0.3f);
    EXPECT_EQ(Shown(mine), std::vector<bool>(3, true));
    EXPECT_EQ(*log, (std::vector<std::string>{"Ore2", "Ore1", "Ore0"}));
}

TEST_F(IronTest, AWorkerOfAnotherFieldDoesNotStrikeAndOneOfItsOwnGetsTheIron) {
    IronMine& mine = Mine();
    fieldTemplate->GridSize = {1, 1};
    IronField& other = Engine().Instantiate(*fieldTemplate, {30, 0, 0}, Quaternion::identity());
    IronField* own = mine.transform().parent()->gameObject().GetComponent<IronField>();
    auto& worker = AddWorkerZone<IronField>(mine.transform().position(), true, &other);
    // Time for at least five strikes, which would break two pieces at HitAmount 2 if this worker
    // were let in.
    Seconds(1.5f);
    EXPECT_EQ(mine.MineLevel(), 0);

    worker.field = own;
    engine::Haptics::Clear();
    // Room for two strikes, or three if the first is due at once. Either way exactly one piece
    // breaks at HitAmount 2.
    Seconds(0.6f);
    EXPECT_EQ(mine.MineLevel(), 1);
    EXPECT_EQ(Haptics(), 0);
    // Disabling the component runs its OnDisable, which takes the cache entry away, while the
    // zone's collider stays on the mine. The 0.8 s that follow also give the thrown iron time to
    // reach the worker.
    worker.SetEnabled(false);  // no longer cached: the mine ignores the zone
    Seconds(0.8f);
    EXPECT_EQ(mine.MineLevel(), 1);
    ASSERT_EQ(LooseIron().size(), 1u);
    EXPECT_LT(Vector3::Distance(LooseIron()[0]->transform().position(), worker.transform().position()), 1e-3f);
}

TEST_F(IronTest, IronGivenBackToItsPoolIsReusedByTheNextThrow) {
    mineTemplate->HitAmount = 1;
    IronMine& mine = Mine();
    AddPlayerZone(mine.transform().position());
    Steps(1 + 13);
    ASSERT_EQ(LooseIron().size(), 1u);
    Iron* first = LooseIron()[0];
    first->gameObject().SetActive(false);
    // Counted after the item is switched off and before the next strike, so a newly made copy
    // would raise the number and a reused one leaves it unchanged.
    const std::size_t objects = Engine().ObjectCount();
    Steps(13);
    ASSERT_EQ(LooseIron().size(), 1u);
    EXPECT_EQ(LooseIron()[0], first);
    EXPECT_EQ(Engine().ObjectCount(), objects) << "no new copy while the pool holds one";
}

}  // namespace
