// The shipped levels as a player meets them: each plays without a warning, its purchases are
// saved and stored under keys of their own, the stored level picks the level, and the second
// level's purchases, bought as they show up, end in the finish zone, after which "next level"
// plays a random level of the list.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "level_one_fixture.h"
#include "managers/game/game_manager.h"
#include "managers/stores/player_level_store.h"
#include "platform/core/files.h"
#include "platform/core/random.h"
#include "production/cloth_machine.h"
#include "sources/cotton_plant.h"
#include "upgrades/saver.h"
#include "workers/worker_spawners.h"

namespace {

using engine::GameObject;
using Managers::GameStates;
using tutorial_testing::LevelOneTest;

const std::vector<std::string> kShipped = {"level-1", "level-2"};

class ShippedLevelsTest : public LevelOneTest {
protected:
    // The stored keys of the level's panels (its world position) and hiring points (its name).
    std::vector<std::string> StoredKeys() {
        std::vector<std::string> keys;
        for (const PurchasePanelUI* panel : Engine().FindObjectsOfType<PurchasePanelUI>(true))
            keys.push_back(PurchasePanelUI::PositionKey(panel->transform().position()));
        for (const auto* s : Engine().FindObjectsOfType<SheepWorkerSpawner>(true)) keys.push_back(s->StoreKey());
        for (const auto* s : Engine().FindObjectsOfType<CottonWorkerSpawner>(true)) keys.push_back(s->StoreKey());
        for (const auto* s : Engine().FindObjectsOfType<IronWorkerSpawner>(true)) keys.push_back(s->StoreKey());
        return keys;
    }
    // The whole app with its level list, up to the first level's menu.
    void StartApp() {
        ASSERT_FALSE(Levels::RegisterAppScenes(Engine()));
        Engine().LoadScene("Main");
        ASSERT_TRUE(RunToMenu());
    }
    bool RunToMenu() {
        for (int i = 0; i < 200; ++i) {
            Step();
            if (Managers::GameManager::Instance && Game().GameState() == GameStates::MENU && Game().player) return true;
        }
        return false;
    }
    std::vector<PurchasePanelUI*> LivePanels() {
        std::vector<PurchasePanelUI*> live = Engine().FindObjectsOfType<PurchasePanelUI>();
        return live;
    }
    // Level 2, from its start: each panel bought as it shows up, then the walk into the finish zone.
    void BuyOutLevelTwo() {
        const GameObject& finish = Object("Finish");
        std::set<std::string> bought;
        for (std::vector<PurchasePanelUI*> live = LivePanels(); !live.empty(); live = LivePanels()) {
            EXPECT_FALSE(finish.activeInHierarchy()) << "shown before the last purchase";
            const std::string name = live.front()->gameObject().name;
            ASSERT_TRUE(BuyOn(name));
            ASSERT_TRUE(bought.insert(name).second) << name << " bought twice";
        }
        EXPECT_EQ(bought.size(), Engine().FindObjectsOfType<PurchasePanelUI>(true).size()) << "every panel bought";
        ASSERT_TRUE(finish.activeInHierarchy());
        WalkTo(finish.transform().position(), 0.3f);
        ASSERT_EQ(Game().GameState(), GameStates::LEVELCOMPLETE);
    }
    // Level 1's tutorial by touch up to the first machine's panel, which shows and is paid in full.
    void BuyTheFirstMachine() {
        Tutorial& t = *Engine().FindObjectOfType<Tutorial>(true);
        TapStart();
        ASSERT_EQ(ReachedStep(), 1);
        Rest();
        ASSERT_TRUE(AdvancesTo(2, 0.1f));
        Rest();
        ASSERT_TRUE(HarvestFrom<CottonPlant>(t.CottonField->gameObject(), 6));
        ASSERT_TRUE(AdvancesTo(3, 1));
        Rest();
        PurchasePanelUI& panel = Panel("ClothMachine1UnlockZone");
        ASSERT_EQ(panel.CurrentPrice(), panel.Price);
        const float before = Balance();
        ASSERT_TRUE(BuyOn("ClothMachine1UnlockZone"));
        EXPECT_LE(Balance(), before - panel.Price + 1) << "paid in full";
    }
    // The flags of the level's saved objects, by name.
    std::map<std::string, bool> SavedObjectFlags() {
        std::map<std::string, bool> flags;
        for (const auto& object : Engine().FindObjectOfType<Saver>(true)->ObjectsToSave)
            flags[object->name] = object->activeSelf();
        return flags;
    }
    // Level 2's saved objects as placed, read on a fresh data folder that is left as found.
    std::map<std::string, bool> LevelTwoAsPlaced() {
        StartShipped("level-2");
        std::map<std::string, bool> flags = SavedObjectFlags();
        RestartEngine();
        std::filesystem::remove(Saver::SavePath());
        Engine().store().DeleteAll();
        return flags;
    }
    void NextLevel() {
        RunSeconds(1);
        ASSERT_TRUE(testing_support::TapButton(Engine(), Levels::NextLevelButtonName));
        ASSERT_TRUE(RunToMenu());
    }
};

TEST_F(ShippedLevelsTest, EachLevelPlaysAMinuteWithoutAWarningOrAnError) {
    for (const std::string& level : kShipped) {
        SCOPED_TRACE(level);
        engine::LogCapture log;
        StartShipped(level);
        TapStart();
        RunSeconds(60);
        EXPECT_EQ(Game().GameState(), GameStates::GAME);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        RestartEngine();
    }
}

TEST_F(ShippedLevelsTest, EveryPanelHidesItselfAndWhatItSwitchesIsSavedUnderKeysNoOtherLevelUses) {
    std::map<std::string, std::string> owner;  // stored key to the level that uses it
    for (const std::string& level : kShipped) {
        SCOPED_TRACE(level);
        StartShipped(level);
        std::set<const GameObject*> saved;
        for (const auto& object : Engine().FindObjectOfType<Saver>(true)->ObjectsToSave) saved.insert(object.get());
        for (const PurchasePanelUI* panel : Engine().FindObjectsOfType<PurchasePanelUI>(true)) {
            const std::string& name = panel->gameObject().name;
            EXPECT_FALSE(panel->UnlockedTransformList.empty()) << name << " unlocks nothing";
            const auto& locked = panel->LockedTransformList;
            EXPECT_TRUE(std::any_of(locked.begin(), locked.end(),
                                    [&](const auto& t) { return t.get() == &panel->gameObject(); }))
                << name << " stays after its purchase";
            EXPECT_TRUE(saved.count(&panel->gameObject())) << name << " is not saved";
            for (const auto* list : {&panel->UnlockedTransformList, &locked})
                for (const auto& object : *list)
                    EXPECT_TRUE(saved.count(object.get())) << name << " switches " << object->name << ", not saved";
        }
        for (const std::string& key : StoredKeys()) {
            const auto [at, fresh] = owner.emplace(key, level);
            EXPECT_TRUE(fresh) << key << " is stored by " << at->second << " too";
        }
        RestartEngine();
    }
}

TEST_F(ShippedLevelsTest, ANewPlayerStartsOnLevelOneAndAPlayerOnLevelTwoThere) {
    for (const auto& [stored, scene] : {std::pair{0, "level-1"}, std::pair{2, "level-2"}}) {
        if (stored > 0)
            Engine().store().SetInt(std::string(Players::Stores::PlayerLevelStore::CurrentLevelKey), stored);
        StartApp();
        EXPECT_EQ(Engine().activeScene().name(), scene);
        RestartEngine();
    }
}

TEST_F(ShippedLevelsTest, TheSecondLevelsPurchasesBoughtAsTheyShowUpEndInTheFinishAndNextLevelPlaysOneOfTheList) {
    Engine().store().SetInt(std::string(Players::Stores::PlayerLevelStore::CurrentLevelKey), 2);
    Engine().store().SetFloat(CoinUI::kBalanceKey, 20000);  // the money is not what is tested here
    StartApp();
    ASSERT_EQ(Engine().activeScene().name(), "level-2");
    TapStart();
    BuyOutLevelTwo();

    // Level 3 is beyond the list: one of its levels, chosen at random, plays.
    engine::LogCapture log;
    NextLevel();
    const std::string next = Engine().activeScene().name();
    EXPECT_TRUE(next == "level-1" || next == "level-2") << next;
    EXPECT_TRUE(log.Contains("Load Random Scene"));
    TapStart();
    RunSeconds(5);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// A worker hired while no machine takes its resource stands full at its source, which goes on
// throwing it items that pile up there.
TEST_F(ShippedLevelsTest, TheSecondLevelsWorkersAreForHireOnlyOnceAMachineTakesWhatTheyBring) {
    Engine().store().SetInt(std::string(Players::Stores::PlayerLevelStore::CurrentLevelKey), 2);
    Engine().store().SetFloat(CoinUI::kBalanceKey, 20000);  // the money is not what is tested here
    StartApp();
    TapStart();
    const auto machineTakes = [&](ResourceType resource) {
        for (const ClothMachine* machine : Engine().FindObjectsOfType<ClothMachine>())
            for (const auto& input : machine->StackInputList)
                if (input.InputType == resource) return true;
        return false;
    };
    const auto expectMachines = [&](const std::string& after) {
        for (const auto* s : Engine().FindObjectsOfType<SheepWorkerSpawner>())
            EXPECT_TRUE(machineTakes(ResourceType::Wool)) << s->gameObject().name << " after " << after;
        for (const auto* s : Engine().FindObjectsOfType<CottonWorkerSpawner>())
            EXPECT_TRUE(machineTakes(ResourceType::Cotton)) << s->gameObject().name << " after " << after;
        for (const auto* s : Engine().FindObjectsOfType<IronWorkerSpawner>())
            EXPECT_TRUE(machineTakes(ResourceType::Iron)) << s->gameObject().name << " after " << after;
    };
    expectMachines("the start");
    for (std::vector<PurchasePanelUI*> live = LivePanels(); !live.empty(); live = LivePanels()) {
        const std::string name = live.front()->gameObject().name;
        ASSERT_TRUE(BuyOn(name));
        expectMachines(name);
    }
}

// Levels share one save file and one store: the level left behind must not lend its progress to
// the next, nor to a replay of itself beyond the level list.
TEST_F(ShippedLevelsTest, ALevelLeftForTheNextForgetsItsProgressSoTheNextAndAReplayOfItStartAsPlaced) {
    const std::map<std::string, bool> levelTwoAsPlaced = LevelTwoAsPlaced();
    Engine().store().SetFloat(CoinUI::kBalanceKey, 20000);  // the money is not what is tested here
    Engine().store().SetInt("IsVibrationEnabled", 0);
    StartApp();
    ASSERT_EQ(Engine().activeScene().name(), "level-1");
    BuyTheFirstMachine();
    // A worker hired at the cotton field, as restored with its zone by a returning player's save.
    const std::string hired = Engine().FindObjectOfType<CottonWorkerSpawner>(true)->StoreKey();
    Engine().store().SetInt(hired, 1);
    Object("CottonFieldWorkerZone").SetActive(true);
    ASSERT_TRUE(engine::Files::Exists(Saver::SavePath()));
    Game().SetLevelComplete();  // as its finish zone does, the level bought out

    NextLevel();
    ASSERT_EQ(Engine().activeScene().name(), "level-2");
    EXPECT_EQ(SavedObjectFlags(), levelTwoAsPlaced);
    EXPECT_FALSE(Engine().store().HasKey(Tutorial::kStepKey));
    EXPECT_FALSE(Engine().store().HasKey(hired));
    TapStart();
    BuyOutLevelTwo();

    const float balance = Balance();
    engine::Random::QueueIntDraws({0});  // level 3 is beyond the list: level 1 is drawn
    NextLevel();
    ASSERT_EQ(Engine().activeScene().name(), "level-1");
    EXPECT_EQ(Balance(), balance);
    EXPECT_EQ(Engine().store().GetInt("IsVibrationEnabled", 1), 0);
    for (const std::string& key : StoredKeys()) EXPECT_FALSE(Engine().store().HasKey(key)) << key;
    for (const PurchasePanelUI* panel : Engine().FindObjectsOfType<PurchasePanelUI>())
        EXPECT_EQ(panel->CurrentPrice(), panel->Price) << panel->gameObject().name;
    EXPECT_FALSE(LiveNamed("CottonFieldWorkerZone"));
    EXPECT_FALSE(LiveNamed("ClothMachine1"));
    BuyTheFirstMachine();  // the tutorial from its start reveals the panel, at its full price
}

// A kill at any moment of leaving level 1, its tutorial past the reveal of the first machine's
// panel: up to the store's save the completed level comes back whole, with the tutorial's step
// still to be met; from then on level 2 starts as placed, whatever save file of level 1 is left.
TEST_F(ShippedLevelsTest, AKillAtAnyMomentOfLeavingALevelBringsBackTheWholeLevelOrTheNextAsPlaced) {
    const std::map<std::string, bool> levelTwoAsPlaced = LevelTwoAsPlaced();
    Engine().store().SetFloat(CoinUI::kBalanceKey, 20000);
    StartApp();
    BuyTheFirstMachine();
    Game().SetLevelComplete();
    const std::map<std::string, bool> levelOneLeft = SavedObjectFlags();
    ASSERT_GE(StoredStep(), 3);

    std::map<std::string, DiskImage> killed;  // by the moment of the kill
    engine::Subscription leave = Managers::GameManager::OnLevelLeave.Subscribe([&] { killed["leave"] = Disk(); });
    engine::Subscription loaded = Engine().AddSceneLoadedListener([&](engine::Scene& scene) {
        killed[scene.name()] = Disk();  // the loading scene's, then level 2's once its Saver has loaded
    });
    NextLevel();
    leave.Reset();
    loaded.Reset();
    EXPECT_TRUE(killed.at("LoadScene").count("Save.json")) << "the file outlives the store's save";
    killed["menu"] = Disk();

    for (const auto& [moment, scene] : {std::pair{"leave", "level-1"}, std::pair{"LoadScene", "level-2"},
                                        std::pair{"level-2", "level-2"}, std::pair{"menu", "level-2"}}) {
        SCOPED_TRACE(moment);
        RestartFrom(killed.at(moment));
        StartApp();
        ASSERT_EQ(Engine().activeScene().name(), scene);
        if (std::string(scene) == "level-1") {
            EXPECT_EQ(SavedObjectFlags(), levelOneLeft);
            TapStart();
            EXPECT_TRUE(AdvancesTo(4, 2)) << "the bought machine meets the step of its purchase";
        } else {
            EXPECT_EQ(SavedObjectFlags(), levelTwoAsPlaced);
            EXPECT_FALSE(Engine().store().HasKey(Tutorial::kStepKey));
        }
    }
}

}  // namespace
