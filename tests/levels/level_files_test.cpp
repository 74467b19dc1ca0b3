/*
 * Loads level descriptions from the built-in set, from files and from inline JSON, and checks what
 * they register, build and report. Registration comes first and yields an optional error, so a
 * false result means success. Tests that need a running game then load "Main" and step frames
 * until the menu state, where scene, pools and buttons can be examined. The remaining tests look
 * at the kinds' field types or at the errors given for bad input.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "foundation/data/data_stores.h"
#include "foundation/pooling/pool_shortcuts.h"
#include "levels/app_scenes.h"
#include "managers/game/game_manager.h"
#include "platform/camera/camera.h"
#include "platform/core/log.h"
#include "platform/level/kinds.h"
#include "platform/level/level.h"
#include "platform/navigation/navigation.h"
#include "platform/ui/ui.h"
#include "production/clothing.h"
#include "sources/iron.h"

using Managers::GameManager;
using Managers::GameStates;
using Strings = std::vector<std::string>;

namespace {

const std::string kSandbox = std::string(TEST_LEVELS_DIR) + "/sandbox.json";

class LevelFilesTest : public testing_support::EngineTest {
protected:
    // Keeps the order of registration, which the tests compare as well as the names.
    Strings RegisteredScenes() {
        Strings names;
        for (int i = 0; i < Engine().SceneCount(); ++i) names.push_back(Engine().SceneNameAt(i));
        return names;
    }
    // Runs the start-up from "Main" until the level's menu shows.
    void RunToMenu() {
        ASSERT_TRUE(Engine().LoadScene("Main"));
        // The start-up takes several frames, so it is polled; the limit of 60 turns a start-up
        // that hangs into a failure. Instance is tested first because the manager may not exist
        // yet in the early frames.
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            if (GameManager::Instance && GameManager::Instance->GameState() == GameStates::MENU) return;
        }
        FAIL() << "the menu never showed";
    }
    // Pairs the file's source with a level list holding only the name read from it, so that level
    // becomes the one the game plays.
    Levels::AppScenes WithFile(const std::string& path) {
        engine::level::SourceResult read = engine::level::ReadSource(path);
        EXPECT_FALSE(read.error) << read.error->What();
        return {{read.source->name}, {*read.source}};
    }
};

TEST_F(LevelFilesTest, EveryShippedLevelFileLoads) {
    std::set<std::string> names;
    for (const auto& level : Levels::BuiltInLevels()) names.insert(level.name);
    EXPECT_TRUE(names.count("Main") && names.count("LoadScene") && names.count("level-1") && names.count("level-2"))
        << names.size();
    Levels::GameKinds(Engine());
    // A check leaves nothing behind: only the kinds' shared templates stay, made once for the
    // engine's life, so checking every level again adds no object.
    std::size_t afterFirst = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& level : Levels::BuiltInLevels()) {
            // The set of names is passed along so that a level's references to other scenes can be
            // checked without registering any scene.
            engine::level::LevelResult result = engine::level::Load(Engine(), level, &names);
            EXPECT_FALSE(result.error) << result.error->What();
        }
        if (pass == 0) afterFirst = Engine().ObjectCount();
    }
    EXPECT_EQ(Engine().ObjectCount(), afterFirst);
}

TEST_F(LevelFilesTest, EveryReferenceFieldNamesAKindADesignerCanFindInTheListing) {
    const engine::level::Kinds& kinds = Levels::GameKinds(Engine());
    for (const auto& kind : kinds.components())
        for (const auto& field : kind->fields) {
            // Walks down through nested lists to the innermost element type, so a list of
            // component references is checked like a single reference.
            const engine::level::FieldType* type = &field.type;
            while (type->element) type = type->element.get();
            if (type->tag != engine::level::FieldType::Tag::Component) continue;
            EXPECT_TRUE(kinds.ComponentOfType(type->target)) << kind->name << "." << field.name;
        }
}

TEST_F(LevelFilesTest, TheAppsScenesAreMainTheLoadingSceneAndTheLevelsInMainsOrder) {
    ASSERT_FALSE(Levels::RegisterAppScenes(Engine()));
    EXPECT_EQ(RegisteredScenes(), (Strings{"Main", "LoadScene", "level-1", "level-2"}));
}

TEST_F(LevelFilesTest, ALevelAskedForByNameIsTheOnlyLevel) {
    // The first part lists the levels to play and the second brings extra sources; with none
    // given, the name is looked up among the built-in levels.
    ASSERT_FALSE(Levels::RegisterAppScenes(Engine(), {{"level-2"}, {}}));
    EXPECT_EQ(RegisteredScenes(), (Strings{"Main", "LoadScene", "level-2"}));
    RunToMenu();
    EXPECT_EQ(Engine().activeScene().name(), "level-2");
    // The list given at registration also replaces the one held by Main's level manager, so the
    // game does not move on to a level that was left out.
    EXPECT_EQ(GameManager::Instance->LevelManager->allScenes, Strings{"level-2"});
}

TEST_F(LevelFilesTest, ASmallLevelPlacedOnlyFromAFileBuildsAndPlays) {
    ASSERT_FALSE(Levels::RegisterAppScenes(Engine(), WithFile(kSandbox)));
    RunToMenu();
    EXPECT_EQ(Engine().activeScene().name(), "sandbox");
    engine::GameObject* pebble = nullptr;
    // Keeps the last child it sees; the pointer stays null when "Rock" has none, which the next
    // check catches.
    for (engine::Transform* child : Engine().Find("Rock")->transform().children()) pebble = &child->gameObject();
    ASSERT_NE(pebble, nullptr);
    EXPECT_EQ(pebble->name, "Pebble");
    EXPECT_NEAR(pebble->transform().position().y, 1.5f, 1e-4);
    EXPECT_FLOAT_EQ(Engine().Find("Main Camera")->GetComponent<engine::Camera>()->fieldOfView, 50);
    EXPECT_TRUE(Engine().Service<engine::Navigation>().isBuilt());
    ASSERT_TRUE(Engine().Find(Levels::StartButtonName)->GetComponent<engine::Button>()->Press());
    EXPECT_EQ(GameManager::Instance->GameState(), GameStates::GAME);
}

TEST_F(LevelFilesTest, ALevelFillsItsPoolsAtTheStartAndPlayTakesFromThem) {
    // Two good pool entries are followed by two bad ones: a misspelt template, and a kind whose
    // items are not pooled. The bad ones must be reported by their index and skipped without
    // stopping the good ones.
    const engine::level::LevelSource source{"pooled", "pooled.json", R"({"objects": [
        {"kind": "Ground", "name": "Ground"},
        {"kind": "LevelInfo", "name": "LevelInfo"},
        {"kind": "LevelPools", "name": "Pools", "components": {"LevelPools": {"PoolList": [
          {"Template": "Iron", "PoolName": "Iron", "Amount": 5},
          {"Template": "Tshirt", "PoolName": "Tshirt", "Amount": 3},
          {"Template": "Irn", "PoolName": "Iron", "Amount": 2},
          {"Template": "Ground", "PoolName": "Ground", "Amount": 2}]}}}]})"};
    // Has to exist before the scenes load, since the messages about the bad entries are logged
    // during the start-up.
    engine::LogCapture log;
    ASSERT_FALSE(Levels::RegisterAppScenes(Engine(), {{"pooled"}, {source}}));
    RunToMenu();

    const auto iron = Pooling::PoolManager<Iron>::FindPool("Iron");
    const auto shirts = Pooling::PoolManager<Clothing>::FindPool("Tshirt");
    ASSERT_TRUE(iron && shirts) << "filled after the scene load emptied the registries";
    EXPECT_EQ(shirts->PoolQueue.Count(), 3);
    // Five and not seven: the misspelt entry names the same pool but adds nothing to it.
    ASSERT_EQ(iron->PoolQueue.Count(), 5);
    for (Iron* item : iron->PoolQueue) EXPECT_FALSE(item->gameObject().activeSelf());
    EXPECT_TRUE(log.Contains("LevelPools.PoolList[2]: no template kind \"Irn\""));
    EXPECT_TRUE(log.Contains("LevelPools.PoolList[3]: the items of kind \"Ground\" are not pooled"));

    // Play takes the pool's copies and gives them back: no copy is made.
    Iron& tmpl = engine::level::Kinds::Of(Engine()).SharedTemplate<Iron>("Iron");
    Iron* first = iron->PoolQueue.Peek();
    Iron* taken = Pooling::PoolShortcuts::Retrieve(&tmpl, "Iron");
    EXPECT_EQ(taken, first);
    // Switching the item off is what returns it to its pool, so the count is back at 5 after the
    // retrieval.
    taken->gameObject().SetActive(false);
    EXPECT_EQ(iron->PoolQueue.Count(), 5);
    // Still the five copies from the filling; a sixth would mean that the retrieval had cloned the
    // template.
    EXPECT_EQ(Pooling::PoolManagerTracker::CopiesMade.at("Iron"), 5);
}

TEST_F(LevelFilesTest, TheDevelopmentTestSceneSettingNamesALevelFile) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(DataPath());  // the setting lives under the working directory
    // The scene is registered under the name given here, "Sandbox", not under the file's own
    // "sandbox".
    Utilities::Data::EditorConfigManager::SetTestScene("Sandbox", kSandbox);
    const auto error = Levels::RegisterAppScenes(Engine());
    ASSERT_FALSE(error) << error->What();
    EXPECT_EQ(RegisteredScenes().back(), "Sandbox");
    RunToMenu();
    EXPECT_EQ(Engine().activeScene().name(), "level-1");  // the normal order is untouched
    ASSERT_TRUE(GameManager::Instance->LevelManager->TryLoadTestScene());
    // The test scene does not become active within the call above, so some frames must pass before
    // it is checked.
    Frames(20);
    EXPECT_EQ(Engine().activeScene().name(), "Sandbox");
    // The working directory belongs to the whole process, so it is put back for the tests that
    // follow.
    std::filesystem::current_path(previous);
}

TEST_F(LevelFilesTest, ABrokenLevelFileRegistersNothing) {
    const Levels::AppScenes scenes = WithFile(std::string(TEST_LEVELS_DIR) + "/broken_reference.json");
    const auto error = Levels::RegisterAppScenes(Engine(), scenes);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->object, "LoadCanvas");
    EXPECT_EQ(error->field, "LoadSceenLoader.slider");
    // Not even "Main" is registered: one bad level rejects the whole set, and no object of a
    // half-built level remains.
    EXPECT_EQ(Engine().SceneCount(), 0);
    EXPECT_EQ(Engine().ObjectCount(), 0u);

    // A name without any source is reported against Main's list of scenes, since that is where the
    // asked names end up; item 0 is its place in the list.
    const auto missing = Levels::RegisterAppScenes(Engine(), {{"Level9"}, {}});
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->What(),
              "levels/Main.json: object \"GameManager\", field \"LevelManager.allScenes\": item 0: names the scene "
              "\"Level9\", which is not a level");
}

}  // namespace
