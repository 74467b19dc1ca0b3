/*
 * Follows a level from its stored number to the active scene. LevelManager picks a name from
 * allScenes, puts it in CurrentLoadingSceneName and loads LoadScene, whose LoadSceenLoader fills
 * the slider and then brings in the named scene. CanLoad is the gate they share: a request turns
 * it off, a second request meanwhile is ignored, and it must be on again afterwards, also when
 * loading failed. The fixture builds the scenes and a kept manager by hand, without a GameManager,
 * and random draws are queued in advance so that each result is fixed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "foundation/data/data_stores.h"
#include "managers/scenes/level_manager.h"
#include "managers/scenes/load_sceen_loader.h"
#include "managers/scenes/loading_next_scene.h"
#include "managers/stores/player_level_store.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/ui/graphic.h"

using Managers::LevelManager;
using Players::Stores::PlayerLevelStore;
using SceneLoaders::LoadSceenLoader;
using Strings = std::vector<std::string>;

namespace {

// Level n plays entry n - 1, so level 3 is C; numbers above 5 get a random entry.
const Strings kFive = {"A", "B", "C", "D", "E"};

// Writes down the loading fill at the end of every frame it lives through.
class FillProbe : public engine::Component {
public:
    engine::Handle<engine::Image> image;
    // Points to the fixture's vector and is not owned. It has to be set before the first
    // LateUpdate, which the scene's builder does.
    std::vector<float>* fills = nullptr;

protected:
    void LateUpdate() override { fills->push_back(image->fillAmount()); }
};

// A kept LevelManager over five level scenes and a loading scene whose fill is recorded each frame.
class LevelFlowTest : public testing_support::EngineTest {
protected:
    // Belongs to the keeper object, which stays through scene loads, so the pointer holds for the
    // whole test.
    LevelManager* manager = nullptr;
    std::vector<float> fills;

    void SetUp() override {
        // This builder runs on each visit to LoadScene: the objects are new each time, while fills
        // goes on growing until a test clears it.
        Engine().RegisterScene("LoadScene", [this](engine::Engine& e, engine::Scene&) {
            auto& fill = e.CreateObject("Fill").AddComponent<engine::Image>();
            e.CreateObject("Loader").AddComponent<LoadSceenLoader>().slider = fill;
            auto& probe = e.CreateObject("Probe").AddComponent<FillProbe>();
            probe.image = fill;
            probe.fills = &fills;
        });
        for (const auto& name : kFive)
            Engine().RegisterScene(name, [](engine::Engine& e, engine::Scene&) { e.CreateObject("Ground"); });
        auto& keeper = Engine().CreateObject("Managers");
        manager = &keeper.AddComponent<LevelManager>();
        manager->allScenes = kFive;
        // Without this the manager would go away with the first scene change.
        Engine().DontDestroyOnLoad(keeper);
    }

    // Frames until the loading scene has gone.
    void RunLoad(int maxFrames = 20) {
        // Stops at once if LoadScene is not active, so it relies on the request having already
        // made it the active scene.
        for (int i = 0; i < maxFrames && Active() == "LoadScene"; ++i) Frames(1);
    }
    std::string Active() { return Engine().activeScene().name(); }
};

TEST_F(LevelFlowTest, StoredLevelPicksItsSceneThroughTheLoadingScene) {
    struct Case {
        int stored;  // 0: nothing stored
        std::string scene;
    };
    for (const Case& c : {Case{0, "A"}, Case{3, "C"}, Case{5, "E"}}) {
        SCOPED_TRACE(c.stored);
        if (c.stored)
            Engine().store().SetInt(PlayerLevelStore::CurrentLevelKey, c.stored);
        else
            Engine().store().DeleteKey(PlayerLevelStore::CurrentLevelKey);
        // Drops the samples of the previous case, so that the front is the start of this load.
        fills.clear();
        manager->LoadScene();
        EXPECT_FALSE(LevelManager::CanLoad);
        RunLoad();
        EXPECT_EQ(Active(), c.scene);
        EXPECT_EQ(LevelManager::CurrentLoadingSceneName, c.scene);
        // Despite its name, this also records scenes picked by level number.
        EXPECT_EQ(manager->lastRandomScene(), c.scene);
        EXPECT_TRUE(LevelManager::CanLoad);
        // The fill starts empty, only rises and is full before the level swaps in.
        ASSERT_FALSE(fills.empty());
        EXPECT_FLOAT_EQ(fills.front(), 0.0f);
        EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
        EXPECT_FLOAT_EQ(fills.back(), 1.0f);
    }
}

TEST_F(LevelFlowTest, FillFollowsTheLoadProgressUpToNineTenths) {
    struct Case {
        float progress, fill;
    };
    // The fill is progress / 0.9, held between 0 and 1: 0.45 / 0.9 gives 0.5, progress 1 would
    // give about 1.11 and is cut to 1, and -0.2 is raised to 0.
    for (const Case& c : {Case{0, 0}, Case{0.45f, 0.5f}, Case{0.9f, 1}, Case{1, 1}, Case{-0.2f, 0}})
        EXPECT_FLOAT_EQ(LoadSceenLoader::FillFor(c.progress), c.fill) << c.progress;
}

TEST_F(LevelFlowTest, NextLevelAdvancesTheStoredNumber) {
    // With nothing stored the level reads as 1.
    EXPECT_EQ(PlayerLevelStore::GetCurrentLevel(), 1);
    Engine().store().SetInt(PlayerLevelStore::CurrentLevelKey, 3);
    PlayerLevelStore::SetNextLevel();
    EXPECT_EQ(Engine().store().GetInt(PlayerLevelStore::CurrentLevelKey), 4);
    EXPECT_EQ(LevelManager::GetGameLevel(), 4);
}

TEST_F(LevelFlowTest, ARandomRepeatOfTheLastSceneIsDrawnAgainOnce) {
    // The last choice is B (level 2): a first draw of B is drawn again once, whatever comes next.
    Engine().store().SetInt(PlayerLevelStore::CurrentLevelKey, 2);
    manager->LoadScene();
    ASSERT_EQ(manager->lastRandomScene(), "B");
    struct Case {
        int first, second;
        std::string scene;
        std::size_t left;  // queued draws not taken
    };
    // The draws are indexes into kFive. 2 is C, no repeat, so the 4 stays queued. 1 is B and is
    // drawn again as 3, which is D. 1 and 1 gives B after all, as there is no third draw. 0 is A
    // at once.
    const Case cases[] = {{2, 4, "C", 1}, {1, 3, "D", 0}, {1, 1, "B", 0}, {0, 1, "A", 1}};
    for (const Case& c : cases) {
        engine::Random::QueueIntDraws({c.first, c.second});
        // GetRandomScene does not record its choice, so the last scene stays B for all the cases;
        // the second row depends on that.
        EXPECT_EQ(manager->GetRandomScene(), c.scene) << c.first << ", " << c.second;
        EXPECT_EQ(engine::Random::QueuedDraws(), c.left);
        engine::Random::InitState(1);  // drops what is left
    }
}

TEST_F(LevelFlowTest, LevelsBeyondTheListPlayARandomScene) {
    engine::LogCapture log;
    Engine().store().SetInt(PlayerLevelStore::CurrentLevelKey, 9);
    // One draw is enough, since no scene has been chosen yet that it could repeat. Index 3 is D.
    engine::Random::QueueIntDraws({3});
    manager->LoadScene();
    RunLoad();
    EXPECT_TRUE(log.Contains("Load Random Scene"));
    EXPECT_EQ(Active(), "D");
    EXPECT_EQ(manager->lastRandomScene(), "D");
}

TEST_F(LevelFlowTest, ASecondRequestBeforeTheLoadingSceneStartsIsIgnored) {
    manager->LoadLoaderFor("D");
    // No frame has run since the request for D, so the gate is still closed and the name must stay
    // D.
    manager->LoadLoaderFor("E");
    EXPECT_EQ(LevelManager::CurrentLoadingSceneName, "D");
    RunLoad();
    EXPECT_EQ(Active(), "D");
}

TEST_F(LevelFlowTest, BrokenSetUpIsReportedAndLeavesLoadingPossible) {
    engine::LogCapture log;
    // A stored level below 1 (a damaged store) plays level 1.
    Engine().store().SetInt(PlayerLevelStore::CurrentLevelKey, -4);
    manager->LoadScene();
    EXPECT_EQ(LevelManager::CurrentLoadingSceneName, "A");
    EXPECT_TRUE(log.Contains("is below 1"));
    // Finishes this load, so that the next part starts with the gate open.
    RunLoad();

    // No level scenes: nothing loads, nothing breaks.
    manager->allScenes.clear();
    manager->LoadScene();
    EXPECT_TRUE(log.Contains("allScenes is empty"));
    EXPECT_TRUE(LevelManager::CanLoad);

    // A loading scene that names an unknown scene reports it; the next request still works.
    manager->allScenes = kFive;
    manager->LoadLoaderFor("Nowhere");
    Frames(3);
    EXPECT_TRUE(log.Contains("'Nowhere'"));
    EXPECT_TRUE(LevelManager::CanLoad);
    manager->LoadLoaderFor("B");
    RunLoad();
    EXPECT_EQ(Active(), "B");
}

TEST_F(LevelFlowTest, NextSceneLoaderLoadsTheFollowingBuildIndex) {
    // RegisterScene returns the build index. AfterSplash is registered right after this and so
    // gets the following index, the one LoadingNextScene goes to.
    const int first = Engine().RegisterScene("Splash", [](engine::Engine& e, engine::Scene&) {
        e.CreateObject("Loader").AddComponent<SceneLoaders::LoadingNextScene>();
    });
    Engine().RegisterScene("AfterSplash", [](engine::Engine& e, engine::Scene&) { e.CreateObject("Here"); });
    Engine().LoadScene(first);
    Frames(1);
    EXPECT_EQ(Active(), "AfterSplash");
    // Reloading the active scene keeps it.
    manager->LoadCurrentLevel();
    Frames(1);
    EXPECT_EQ(Active(), "AfterSplash");
    EXPECT_NE(Engine().Find("Here"), nullptr);
}

// The development hooks read the editor configuration relative to the working directory.
class TestSceneHookTest : public LevelFlowTest {
protected:
    // The working directory belongs to the whole process, so the old one is noted before the move
    // into the temporary folder.
    TestSceneHookTest() : _previous(std::filesystem::current_path()) { std::filesystem::current_path(_folder.path()); }
    // This body runs before the members are destroyed, so the process has left the folder by the
    // time TempFolder goes.
    ~TestSceneHookTest() override { std::filesystem::current_path(_previous); }

private:
    testing_support::TempFolder _folder;
    std::filesystem::path _previous;
};

TEST_F(TestSceneHookTest, ConfiguredSceneOrIndexIsLoaded) {
    EXPECT_FALSE(manager->TryLoadTestScene());  // no configuration, no index
    EXPECT_TRUE(LevelManager::CanLoad);

    // The index counts from 0 in allScenes, so 2 is C.
    manager->SetTestScene(2);
    EXPECT_EQ(manager->testSceneIndex(), 2);
    EXPECT_TRUE(manager->TryLoadTestScene());
    RunLoad();
    EXPECT_EQ(Active(), "C");

    Utilities::Data::EditorConfigManager::SetTestScene("  ", "");  // blank name: the index serves
    EXPECT_TRUE(manager->TryLoadTestScene());
    RunLoad();
    EXPECT_EQ(Active(), "C");

    // A configured name wins over the index, which is still 2 here.
    Utilities::Data::EditorConfigManager::SetTestScene("E", "Assets/Scenes/E");
    EXPECT_TRUE(manager->TryLoadTestScene());
    RunLoad();
    EXPECT_EQ(Active(), "E");

    // The last valid index is 4. An index that does not fit is kept as -1, the same as having
    // none.
    manager->SetTestScene(5);  // beyond the list
    EXPECT_EQ(manager->testSceneIndex(), -1);
    manager->SetTestScene(std::nullopt);
    EXPECT_EQ(manager->testSceneIndex(), -1);
}

TEST_F(TestSceneHookTest, AnIndexThatNoLongerFitsIsRefused) {
    manager->SetTestScene(4);
    // The index 4 was valid for five scenes but not for one, so it has to be checked again when
    // the scene is loaded.
    manager->SetAllScenes({"A"});
    engine::LogCapture log;
    EXPECT_FALSE(manager->TryLoadTestScene());
    EXPECT_TRUE(log.Contains("beyond allScenes"));
    EXPECT_TRUE(LevelManager::CanLoad);
}

TEST_F(LevelFlowTest, AnIndexBeyondTheListIsDroppedWhenTheManagerStarts) {
    auto& other = Engine().CreateObject("Other");
    // Kept inactive so that the manager does not start before its fields are set up.
    other.SetActive(false);
    auto& late = other.AddComponent<LevelManager>();
    late.allScenes = {"A", "B"};
    late.SetTestScene(1);
    // Assigned directly after the index was accepted, so the check made at the start finds index 1
    // against a list of one.
    late.allScenes = {"A"};
    other.SetActive(true);
    Frames(1);
    EXPECT_EQ(late.testSceneIndex(), -1);
}

}  // namespace

TEST_F(TestSceneHookTest, ABrokenConfigurationIsReportedAndLoadsNothing) {
    // The relative path lands in the fixture's temporary folder, which is the working directory by
    // now.
    std::filesystem::create_directories("Assets/Resources/Data/JsonData");
    std::ofstream("Assets/Resources/Data/JsonData/EditorConfig.json") << "{ not json";
    engine::LogCapture log;
    EXPECT_FALSE(manager->TryLoadTestScene());
    // The broken file is reported once, by name, and is not passed over as if there were no
    // configuration.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("EditorConfig.json"));
    EXPECT_TRUE(LevelManager::CanLoad);
}
