/*
 * Runs the resource store, the JSON store and the editor's test-scene setting against real files
 * in a temporary working folder. The stores are layered: a JSON name becomes a path under
 * JsonData/, which the resource store places under Assets/Resources/Data/. The tests use this to
 * write raw, partial or broken text through the resource store and then read it back through the
 * JSON store or the scene setting. Failures come back in two ways, as an exception or as an empty
 * result with a log entry, and the tests fix which call does which.
 */
#include "foundation/data/data_stores.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine_fixture.h"
#include "platform/core/files.h"

using namespace Utilities::Data;

namespace {

// The stores work relative to the working directory: each test runs in an empty folder.
class DataStoreTest : public testing_support::EngineTest {
protected:
    // The old directory has to be saved before the switch, which holds because initialisers run
    // before the constructor body.
    DataStoreTest() : _previous(std::filesystem::current_path()) { std::filesystem::current_path(_folder.path()); }
    // Members are destroyed after this body, so the process has already left the temporary folder
    // when _folder goes.
    ~DataStoreTest() override { std::filesystem::current_path(_previous); }

private:
    testing_support::TempFolder _folder;
    std::filesystem::path _previous;
};

struct Score {
    int Level = 1;
    std::string Name = "none";
};
// The WITH_DEFAULT form fills members absent from the JSON with those of a default-constructed
// Score, so a partial file still loads.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Score, Level, Name)

TEST_F(DataStoreTest, JsonFileNamesGainTheExtensionOnce) {
    EXPECT_EQ(JsonDataStore::GetFilePath("EditorConfig"), "JsonData/EditorConfig.json");
    EXPECT_EQ(JsonDataStore::GetFilePath("EditorConfig.json"), "JsonData/EditorConfig.json");
    // The resource store adds its root folder but no extension, so the caller gives the full file
    // name.
    EXPECT_EQ(ResourceDataStore::GetFilePath("JsonData/EditorConfig.json"),
              "Assets/Resources/Data/JsonData/EditorConfig.json");
}

TEST_F(DataStoreTest, StoringMakesTheFolderChainAndReadsBack) {
    ResourceDataStore::StoreData("deep/er/notes.txt", "hello");
    EXPECT_TRUE(engine::Files::Exists("Assets/Resources/Data/deep/er/notes.txt"));
    EXPECT_EQ(ResourceDataStore::GetData("deep/er/notes.txt"), "hello");
    EXPECT_EQ(ResourceDataStore::GetDataDirectory("deep/er/notes.txt"), "Assets/Resources/Data/deep/er");
    ResourceDataStore::StoreData("empty.txt", "");
    EXPECT_FALSE(ResourceDataStore::GetData("empty.txt"));  // an empty file is no data
    EXPECT_FALSE(ResourceDataStore::GetData("missing.txt"));
}

TEST_F(DataStoreTest, RecordsRoundTripAndMissingMembersKeepDefaults) {
    JsonDataStore::StoreData("score", Score{4, "x"});
    auto back = JsonDataStore::GetData<Score>("score");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Level, 4);
    EXPECT_EQ(back->Name, "x");
    // Written through the lower store because JsonDataStore would write both members. The path is
    // the one that the name "partial" resolves to.
    ResourceDataStore::StoreData("JsonData/partial.json", "{\"Level\": 9}");
    EXPECT_EQ(JsonDataStore::GetData<Score>("partial")->Name, "none");
}

TEST_F(DataStoreTest, InvalidJsonIsRaisedWithTheFileName) {
    ResourceDataStore::StoreData("JsonData/bad.json", "{not json");
    // EXPECT_THROW would not show the message, so the exception is caught by hand. FAIL() returns
    // from the test if nothing is thrown.
    try {
        JsonDataStore::GetData<Score>("bad");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Assets/Resources/Data/JsonData/bad.json"), std::string::npos);
    }
}

TEST_F(DataStoreTest, NamesThatClimbOutOfTheFolderAreRefused) {
    engine::LogCapture log;
    EXPECT_THROW(ResourceDataStore::StoreData("../../escaped.txt", "x"), std::invalid_argument);
    EXPECT_FALSE(std::filesystem::exists("escaped.txt"));
    // A refused write throws, while a refused read returns no value and leaves a log entry.
    EXPECT_FALSE(ResourceDataStore::GetData("a/../../../etc/passwd"));
    EXPECT_TRUE(log.Contains("leaves Assets/Resources/Data/"));
    // Going down and back up inside the folder is fine.
    ResourceDataStore::StoreData("a/../inside.txt", "y");
    // The ".." cancels "a", so the file is found under its short name.
    EXPECT_EQ(ResourceDataStore::GetData("inside.txt"), "y");
}

TEST_F(DataStoreTest, JsonNamesThatClimbOutOfJsonDataAreRefused) {
    // "../escaped" resolves to this existing file, so a read that comes back empty was refused and
    // did not merely miss. The path is still inside the resource folder, which means the JSON
    // store has to enforce its own narrower limit.
    ResourceDataStore::StoreData("escaped.json", R"({"Level": 5})");  // beside JsonData/, not in it
    struct Case {
        const char* name;
        bool refused;
    };
    const Case cases[] = {{"../escaped", true}, {"a/../../escaped.json", true}, {"a/../inside", false}};
    for (const auto& c : cases) {
        engine::LogCapture log;
        if (c.refused) {
            EXPECT_THROW(JsonDataStore::StoreData(c.name, Score{7, "x"}), std::invalid_argument) << c.name;
            EXPECT_FALSE(JsonDataStore::GetData<Score>(c.name)) << c.name;
            EXPECT_FALSE(JsonDataStore::Exists(c.name)) << c.name;
            EXPECT_TRUE(log.Contains("leaves JsonData/")) << c.name;
        } else {
            JsonDataStore::StoreData(c.name, Score{7, "x"});
            EXPECT_EQ(JsonDataStore::GetData<Score>(c.name)->Level, 7) << c.name;
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << c.name;
        }
    }
    // Still Level 5: neither refused write put its Level 7 here.
    EXPECT_EQ(ResourceDataStore::GetData("escaped.json"), R"({"Level": 5})");
    // "a/../inside" was stored as JsonData/inside.json.
    EXPECT_TRUE(JsonDataStore::Exists("inside"));
}

TEST_F(DataStoreTest, TheTestSceneToolsRepairABrokenConfiguration) {
    using Scene = std::pair<std::string, std::string>;
    struct Case {
        const char* what;
        void (*use)();
        Scene after;
        // False means the broken file has to stay as it is; the after value is then not used.
        bool repaired;
    };
    const Case cases[] = {
        {"set",
         [] { EditorConfigManager::SetTestScene("Level1", "levels/Level1.json"); },
         {"Level1", "levels/Level1.json"},
         true},
        {"clear", [] { EditorConfigManager::ClearTestScene(); }, {}, true},
        {"get", [] { EXPECT_EQ(EditorConfigManager::GetTestScene(), Scene{}); }, {}, false},
    };
    for (const auto& c : cases) {
        // The string is cut off before its closing quote, so parsing fails. It is written anew for
        // each case because "set" and "clear" replace it.
        ResourceDataStore::StoreData("JsonData/EditorConfig.json", R"({"TestSceneName": "Lev)");
        engine::LogCapture log;
        EXPECT_NO_THROW(c.use()) << c.what;
        // The scene tools turn the parse failure into one logged error, whereas GetConfig lets it
        // through as an exception.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << c.what;
        EXPECT_TRUE(log.Contains("Assets/Resources/Data/JsonData/EditorConfig.json is not valid")) << c.what;
        if (c.repaired) {
            EXPECT_NO_THROW(EXPECT_TRUE(EditorConfigManager::GetConfig())) << c.what;
            EXPECT_EQ(EditorConfigManager::GetTestScene(), c.after) << c.what;
        } else {
            EXPECT_THROW(EditorConfigManager::GetConfig(), std::runtime_error) << "the file is left as it was";
        }
    }
}

TEST_F(DataStoreTest, TestSceneSettingLifecycle) {
    EXPECT_EQ(EditorConfigManager::GetTestScene(), (std::pair<std::string, std::string>{}));
    engine::LogCapture log;
    EditorConfigManager::SetTestScene("Level3", "levels/Level3.json");
    EXPECT_TRUE(log.Contains("Setting test scene to Level3"));
    EXPECT_EQ(EditorConfigManager::GetTestScene(),
              (std::pair<std::string, std::string>{"Level3", "levels/Level3.json"}));
    auto text = ResourceDataStore::GetData("JsonData/EditorConfig.json");
    ASSERT_TRUE(text);
    // Compares the exact text, so member order and the compact form without spaces are part of
    // what is checked.
    EXPECT_EQ(*text, R"({"TestSceneName":"Level3","TestScenePath":"levels/Level3.json"})");
    EditorConfigManager::ClearTestScene();
    // Clearing empties the two values but keeps the file.
    EXPECT_TRUE(JsonDataStore::Exists("EditorConfig"));
    EXPECT_EQ(EditorConfigManager::GetTestScene(), (std::pair<std::string, std::string>{}));
}

}  // namespace
