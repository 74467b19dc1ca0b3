// The shipped levels as a player meets them: each plays without a warning, its purchases are
// saved and stored under keys of their own, the stored level picks the level, and the second
// level's purchases, bought as they show up, end in the finish zone, after which "next level"
// plays a random level of the list.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "level_one_fixture.h"
#include "managers/game/game_manager.h"
#include "managers/stores/player_level_store.h"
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

    // Level 3 is beyond the list: one of its levels, chosen at random, plays.
    engine::LogCapture log;
    RunSeconds(1);
    ASSERT_TRUE(testing_support::TapButton(Engine(), Levels::NextLevelButtonName));
    ASSERT_TRUE(RunToMenu());
    const std::string next = Engine().activeScene().name();
    EXPECT_TRUE(next == "level-1" || next == "level-2") << next;
    EXPECT_TRUE(log.Contains("Load Random Scene"));
    TapStart();
    RunSeconds(5);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
