// Hiring points on a small level, the character walked onto them and the hire button tapped on
// the screen: the worker for hire, the ring and the button, hiring through a rewarded
// advertisement (granted or refused, the game standing still meanwhile), the lock sign for a
// locked next field, the close of a full point, and the hires restored after a restart.

#include <gtest/gtest.h>

#include "platform/core/key_value_store.h"
#include "platform/sdk/publisher.h"
#include "touch.h"
#include "worker_fixture.h"

using namespace worker_testing;

namespace {

constexpr Vector3 kSpawner{0, 0, -5};
const char* const kKey = "CottonWorkerSpawnerCurrentFieldIndex";

class HiringTest : public WorkerTest {
protected:
    // Cotton fields at x = -8, -4, 0 (z 8), switched on as `active` says, and their hiring point.
    void StartHiring(std::vector<bool> active) {
        StartWorkers([this, active](engine::Engine& e) {
            std::vector<engine::GameObject*> fields;
            for (std::size_t i = 0; i < active.size(); ++i)
                fields.push_back(&AddField(e, Kind::Cotton, {-8 + 4.0f * static_cast<float>(i), 0, 10}, active[i]));
            for (engine::GameObject* f : fields) _fields.emplace_back(f);
            AddMachine(e, "Machine", {ResourceType::Cotton}, {10, 0, 0});
            _spawner = static_cast<CottonWorkerSpawner*>(&AddSpawner(e, Kind::Cotton, kSpawner, fields));
        });
    }
    std::vector<CottonWorker*> Hired() {
        std::vector<CottonWorker*> out;
        for (CottonWorker* w : Engine().FindObjectsOfType<CottonWorker>())
            if (w->IsWorking) out.push_back(w);
        return out;
    }
    engine::Button& HireButton() { return *_spawner->RewardedButton; }
    // Walks onto the point and stands until the hire button shows.
    void StandUntilTheButtonShows() {
        ASSERT_TRUE(WalkTo(kSpawner, 0.3f));
        RunSeconds(1.2f);
        ASSERT_TRUE(HireButton().gameObject().activeInHierarchy());
    }
    // Taps the hire button and runs through the rewarded ad (real seconds) and the cheer.
    void Hire() {
        ASSERT_TRUE(testing_support::TapButton(Engine(), HireButton()));
        for (int i = 0; i < 200 && engine::Publisher::IsShowingAd(); ++i) Step();
        RunSeconds(1);
    }

    std::vector<Handle<engine::GameObject>> _fields;
    Handle<CottonWorkerSpawner> _spawner;
};

TEST_F(HiringTest, TheOpenPointShowsAWorkerForHireAndItsButtonAfterTheWait) {
    StartHiring({true, true});
    EXPECT_FALSE(_spawner->CurrentWorker());
    RunSeconds(1.1f);
    ASSERT_TRUE(_spawner->CurrentWorker());
    EXPECT_FALSE(_spawner->CurrentWorker()->IsWorking);
    EXPECT_FALSE(_spawner->IsLocked());
    EXPECT_TRUE(_spawner->Disc->gameObject().activeSelf());

    ASSERT_TRUE(WalkTo(kSpawner, 0.3f));
    RunSeconds(0.5f);
    EXPECT_FALSE(HireButton().gameObject().activeSelf());
    RunSeconds(0.7f);
    EXPECT_TRUE(HireButton().gameObject().activeSelf());
    EXPECT_NEAR(_spawner->Disc->AngRadiansEnd, 2 * 3.14159265f, 1e-4f);

    // Closed, it stays hidden while the player stays; back after leaving and waiting again.
    ASSERT_TRUE(testing_support::TapButton(Engine(), *_spawner->CloseButton));
    RunSeconds(1.5f);
    EXPECT_FALSE(HireButton().gameObject().activeSelf());
    ASSERT_TRUE(WalkTo({0, 0, 0}, 0.3f));
    RunSeconds(1.5f);
    EXPECT_LT(_spawner->Disc->AngRadiansEnd, 0.1f) << "the ring drains off the point";
    StandUntilTheButtonShows();
}

TEST_F(HiringTest, ARewardedAdHiresTheWorkerOnlyWhenItsRewardIsGranted) {
    struct Case {
        engine::RewardOutcome outcome;
        bool hired;
    };
    for (const Case c : {Case{engine::RewardOutcome::Refused, false}, Case{engine::RewardOutcome::Granted, true}}) {
        SCOPED_TRACE(c.hired ? "granted" : "refused");
        RestartEngine();
        _fields.clear();
        StartHiring({true, true});
        engine::Publisher::Settings().rewardOutcome = c.outcome;
        engine::Publisher::Settings().rewardedSeconds = 1;
        StandUntilTheButtonShows();
        auto* forHire = _spawner->CurrentWorker();
        ASSERT_TRUE(forHire);
        const Vector3 before = Body().position();
        ASSERT_TRUE(testing_support::TapButton(Engine(), HireButton()));
        ASSERT_TRUE(engine::Publisher::IsShowingAd());
        Step(20);
        EXPECT_EQ(Engine().time().timeScale, 0) << "the game stands still during the ad";
        EXPECT_EQ(Body().position(), before);
        for (int i = 0; i < 200 && engine::Publisher::IsShowingAd(); ++i) Step();
        RunSeconds(1);

        EXPECT_EQ(forHire->IsWorking, c.hired);
        EXPECT_EQ(Engine().store().GetInt(kKey), c.hired ? 1 : 0);
        EXPECT_EQ(Hired().size(), c.hired ? 1u : 0u);
        if (c.hired) {
            EXPECT_EQ(forHire->Field.get(), _fields[0]->GetComponent<CottonField>());
            RunSeconds(0.5f);
            ASSERT_TRUE(_spawner->CurrentWorker()) << "the next worker for hire";
            EXPECT_EQ(_spawner->CurrentWorker()->Field.get(), _fields[1]->GetComponent<CottonField>());
        } else {
            EXPECT_EQ(_spawner->CurrentWorker(), forHire) << "still for hire";
        }
    }
}

TEST_F(HiringTest, HiringWhileTheNextFieldIsLockedShowsTheLockUntilItsFieldIsSwitchedOn) {
    StartHiring({true, false});
    StandUntilTheButtonShows();
    Hire();
    EXPECT_TRUE(_spawner->IsLocked());
    EXPECT_TRUE(_spawner->LockedUI->activeSelf());
    RunSeconds(1);
    EXPECT_FALSE(_spawner->Disc->gameObject().activeSelf());
    EXPECT_FALSE(_spawner->CurrentWorker());
    EXPECT_FALSE(HireButton().gameObject().activeSelf() && !_spawner->IsLocked());

    _fields[1]->SetActive(true);  // as its purchase panel would
    RunSeconds(1.2f);
    EXPECT_FALSE(_spawner->IsLocked());
    ASSERT_TRUE(_spawner->CurrentWorker());
    EXPECT_EQ(_spawner->CurrentWorker()->Field.get(), _fields[1]->GetComponent<CottonField>());
}

TEST_F(HiringTest, HiringForTheLastFieldClosesThePointForGood) {
    StartHiring({true});
    StandUntilTheButtonShows();
    Hire();
    RunSeconds(0.6f);
    EXPECT_TRUE(_spawner->IsLocked());
    EXPECT_FALSE(_spawner->Disc->gameObject().activeSelf());
    EXPECT_FALSE(_spawner->LockedUI->activeSelf());
    ASSERT_TRUE(WalkTo({0, 0, 0}, 0.3f));
    ASSERT_TRUE(WalkTo(kSpawner, 0.3f));
    RunSeconds(2);
    EXPECT_FALSE(HireButton().gameObject().activeSelf());
}

TEST_F(HiringTest, AfterARestartTheStoredHiresArePlacedAndWorkAtOnce) {
    Engine().store().SetInt(kKey, 2);
    StartHiring({true, true, true});
    const auto hired = Hired();
    ASSERT_EQ(hired.size(), 2u);
    EXPECT_EQ(hired[0]->Field.get(), _fields[0]->GetComponent<CottonField>());
    EXPECT_EQ(hired[1]->Field.get(), _fields[1]->GetComponent<CottonField>());
    EXPECT_TRUE(hired[0]->TriggerCollider->enabled());
    RunSeconds(1.1f);
    ASSERT_TRUE(_spawner->CurrentWorker()) << "open for the third field";
    EXPECT_EQ(_spawner->CurrentWorker()->Field.get(), _fields[2]->GetComponent<CottonField>());

    // A stored count beyond the list places no more workers than there are fields.
    RestartEngine();
    _fields.clear();
    Engine().store().SetInt(kKey, 5);
    StartHiring({true, true, true});
    EXPECT_EQ(Hired().size(), 3u);
}

}  // namespace
