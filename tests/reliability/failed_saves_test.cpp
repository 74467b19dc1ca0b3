// The key-value store and the unlock save while the disk fills up or the data folder stops taking
// writes in the middle of play: play goes on, each run of failed saves of a file is one error
// line, nothing half-written is left in the folder, and the first save that works again writes
// everything that changed meanwhile.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/core/component.h"
#include "platform/core/files.h"
#include "platform/core/key_value_store.h"
#include "platform/core/log.h"
#include "upgrades/saver.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// Earns a coin every frame and keeps the balance in the store, as the money counter does.
class Earner : public engine::Component {
public:
    int frames = 0;

private:
    void Update() override { engine::Engine::Current().store().SetFloat("TotalCoin", static_cast<float>(++frames)); }
};

// A way for the data folder to stop taking writes, and to take them again.
struct Outage {
    const char* name;
    std::function<void(const std::string& folder)> begin;
    std::function<void(const std::string& folder)> end;
};

class FailedSavesTest : public testing_support::EngineTest {
protected:
    std::string StorePath() { return engine::Files::Combine(DataPath(), "prefs.json"); }
    std::string SavePath() { return DataPath() + Saver::kFileName; }
    // The balance in the file on disk, as the next start would read it; -1 without one.
    float SavedBalance() {
        LogCapture quiet;
        return engine::KeyValueStore(StorePath()).GetFloat("TotalCoin", -1.0f);
    }
    void Play(float seconds) { Engine().RunFor(seconds, 1.0f / 60.0f); }

    // Plays through the outage: the saves of its minute fail, then one good save catches up.
    void PlayThrough(const Outage& outage) {
        SCOPED_TRACE(outage.name);
        auto& earner = Engine().CreateObject("Counter").AddComponent<Earner>();
        engine::GameObject& machine = Engine().CreateObject("Machine");
        engine::GameObject& holder = Engine().CreateObject("Saver");
        holder.SetActive(false);
        holder.AddComponent<Saver>().ObjectsToSave.emplace_back(&machine);
        holder.SetActive(true);
        Play(6.0f);  // an autosave has written both files
        const float before = SavedBalance();
        ASSERT_GT(before, 0.0f);
        ASSERT_EQ(engine::Files::ReadAllText(SavePath()), R"({"SavedObjectStatus":[true]})");

        LogCapture log;
        outage.begin(DataPath());
        Play(1.0f);
        machine.SetActive(false);  // as a purchase would switch its locked zone off
        Play(59.0f);               // a dozen autosaves fall due
        Engine().SetApplicationPause(true);
        Engine().SetApplicationPause(false);
        EXPECT_EQ(earner.frames, 66 * 60) << "play goes on";
        EXPECT_EQ(log.Count(LogLevel::Error), 2) << "one line for each file over the whole outage";
        EXPECT_TRUE(log.Contains("could not save " + StorePath()));
        EXPECT_TRUE(log.Contains("could not save " + SavePath()));
        EXPECT_TRUE(Engine().store().HasUnsavedChanges());
        outage.end(DataPath());
        EXPECT_EQ(SavedBalance(), before) << "the last good save is still there";
        EXPECT_EQ(engine::Files::ReadAllText(SavePath()), R"({"SavedObjectStatus":[true]})");
        const auto earnedInTheOutage = static_cast<float>(earner.frames);

        Play(6.0f);  // the next autosave
        EXPECT_GT(SavedBalance(), earnedInTheOutage) << "the next good save caught up";
        EXPECT_EQ(engine::Files::ReadAllText(SavePath()), R"({"SavedObjectStatus":[false]})");
        Engine().SetApplicationPause(true);
        EXPECT_EQ(SavedBalance(), static_cast<float>(earner.frames));
        EXPECT_EQ(FilesInDataFolder(), (std::vector<std::string>{"Save.json", "prefs.json"}))
            << "no temporary is left behind";
        EXPECT_EQ(log.Count(LogLevel::Error), 2);

        outage.begin(DataPath());
        machine.SetActive(true);
        Play(6.0f);
        outage.end(DataPath());
        EXPECT_EQ(log.Count(LogLevel::Error), 4) << "a new outage after a good save is reported again";
    }
    std::vector<std::string> FilesInDataFolder() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(DataPath())) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(FailedSavesTest, AFullDiskOrAReadOnlyFolderCostsOneLineAndTheNextGoodSaveCatchesUp) {
    const Outage outages[] = {
        {"a full disk", [](const std::string&) { engine::Files::InjectWriteFailure(ENOSPC); },
         [](const std::string&) { engine::Files::InjectWriteFailure(0); }},
        {"a folder on a file system mounted read-only",
         [](const std::string&) { engine::Files::InjectWriteFailure(EROFS); },
         [](const std::string&) { engine::Files::InjectWriteFailure(0); }},
        {"the data folder replaced by a file",
         [](const std::string& folder) {
             fs::rename(folder, folder + ".away");
             ASSERT_TRUE(engine::Files::WriteAllText(folder, "not a folder"));
         },
         [](const std::string& folder) {
             fs::remove(folder);
             fs::rename(folder + ".away", folder);
         }},
    };
    for (const Outage& outage : outages) {
        PlayThrough(outage);
        RestartEngine();
        fs::remove(StorePath());
        fs::remove(SavePath());
    }
}

TEST_F(FailedSavesTest, ADataFolderMadeReadOnlyCostsOneLineAndTheNextGoodSaveCatchesUp) {
    if (::geteuid() == 0) GTEST_SKIP() << "the folder's permissions do not stop root from writing";
    PlayThrough(
        {"a folder made read-only",
         [](const std::string& folder) { fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove); },
         [](const std::string& folder) { fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add); }});
}

}  // namespace
