#include <gtest/gtest.h>

#include <filesystem>

#include "engine_fixture.h"
#include "foundation/data/data_stores.h"
#include "platform/core/files.h"

using namespace Utilities::Data;

namespace {

// The stores work relative to the working directory: each test runs in an empty folder.
class DataStoreTest : public testing_support::EngineTest {
protected:
    DataStoreTest() : _previous(std::filesystem::current_path()) { std::filesystem::current_path(_folder.path()); }
    ~DataStoreTest() override { std::filesystem::current_path(_previous); }

private:
    testing_support::TempFolder _folder;
    std::filesystem::path _previous;
};

struct Score {
    int Level = 1;
    std::string Name = "none";
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Score, Level, Name)

TEST_F(DataStoreTest, JsonFileNamesGainTheExtensionOnce) {
    EXPECT_EQ(JsonDataStore::GetFilePath("EditorConfig"), "JsonData/EditorConfig.json");
    EXPECT_EQ(JsonDataStore::GetFilePath("EditorConfig.json"), "JsonData/EditorConfig.json");
    EXPECT_EQ(ResourceDataStore::GetFilePath("JsonData/EditorConfig.json"), "Assets/Resources/Data/JsonData/EditorConfig.json");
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
    ResourceDataStore::StoreData("JsonData/partial.json", "{\"Level\": 9}");
    EXPECT_EQ(JsonDataStore::GetData<Score>("partial")->Name, "none");
}

TEST_F(DataStoreTest, InvalidJsonIsRaisedWithTheFileName) {
    ResourceDataStore::StoreData("JsonData/bad.json", "{not json");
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
    EXPECT_FALSE(ResourceDataStore::GetData("a/../../../etc/passwd"));
    EXPECT_TRUE(log.Contains("leaves Assets/Resources/Data/"));
    // Going down and back up inside the folder is fine.
    ResourceDataStore::StoreData("a/../inside.txt", "y");
    EXPECT_EQ(ResourceDataStore::GetData("inside.txt"), "y");
}

TEST_F(DataStoreTest, TestSceneSettingLifecycle) {
    EXPECT_EQ(EditorConfigManager::GetTestScene(), (std::pair<std::string, std::string>{}));
    engine::LogCapture log;
    EditorConfigManager::SetTestScene("Level3", "Assets/Scenes/Level3.unity");
    EXPECT_TRUE(log.Contains("Setting test scene to Level3"));
    EXPECT_EQ(EditorConfigManager::GetTestScene(),
              (std::pair<std::string, std::string>{"Level3", "Assets/Scenes/Level3.unity"}));
    auto text = ResourceDataStore::GetData("JsonData/EditorConfig.json");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, R"({"TestSceneName":"Level3","TestScenePath":"Assets/Scenes/Level3.unity"})");
    EditorConfigManager::ClearTestScene();
    EXPECT_TRUE(JsonDataStore::Exists("EditorConfig"));
    EXPECT_EQ(EditorConfigManager::GetTestScene(), (std::pair<std::string, std::string>{}));
}

}  // namespace
