// The look at a data folder after a kill: the faults a killed or badly restarted game can leave
// are each reported, and a folder that only moved forward is not.

#include "kill_watch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/core/internal/store_file.h"

namespace fs = std::filesystem;
using engine::store_file::Values;

namespace {

// Lays out a temporary data folder as a series of states and has one watch look at each in turn.
// Each case pairs its series with words that the report on the last state must hold, or with null
// when nothing may be reported. The watch lives through the whole series, because faults such as a
// lower balance show only against what an earlier look saw.
constexpr const char* kPanel = "(1.0, 0.0, 2.0)";  // a panel of price 50

// Without remaining, the panel's key is left out altogether, which is not the same as 0, a panel
// fully paid.
std::string Store(float balance, std::optional<float> remaining = std::nullopt, int level = 1, int step = 0) {
    Values values{{"TotalCoin", balance}, {"CurrentLevelInt", level}, {"TutorialStep", step}};
    if (remaining) values.emplace(kPanel, *remaining);
    return engine::store_file::Write(values);
}

// The folder as a kill leaves it: the two files (nothing: no file) and any other files.
struct Folder {
    std::optional<std::string> store;
    std::optional<std::string> save;
    std::vector<std::string> others;
};

struct Case {
    const char* name;
    std::vector<Folder> looks;
    const char* problem;  // in the last look; null: none in any look
};

// Replaces the whole file. Removing a file that is not there is no error, so a series can begin
// without one.
void Put(const std::string& path, const std::optional<std::string>& text) {
    if (!text) {
        fs::remove(path);
        return;
    }
    std::ofstream(path, std::ios::trunc) << *text;
}

TEST(KillWatch, ReportsWhatAKillOrARestartBrokeAndNothingElse) {
    const std::string torn = Store(100).substr(0, Store(100).size() / 2);
    const std::string tmp = "prefs.json.tmp-a1b2c3";
    // In the first case money only changes place: at price 50 a remaining 10.4 means 39.6 paid,
    // and 60.5 + 39.6 = 100.1 is no less than the 100 before; then 51.5 + 50 = 101.5. Its
    // temporary may outlast the second look because the store is unchanged, while a store gone
    // from 100 to 101 shows that a start has saved.
    const Case cases[] = {
        {"payments move money from the balance to the panel, a killed write's temporary goes at the next start",
         {{Store(100), "{\"SavedObjectStatus\":[false,true]}", {tmp}},
          {Store(100), "{\"SavedObjectStatus\":[false,true]}", {tmp}},
          {Store(60.5f, 10.4f), "{\"SavedObjectStatus\":[false,true]}", {}},
          {Store(51.5f, 0, 2, 3), "{\"SavedObjectStatus\":[true,false]}", {}}},
         nullptr},
        {"a half-written store file", {{Store(100), {}, {}}, {torn, {}, {}}}, "neither the last version"},
        {"a store file that is gone", {{Store(100), {}, {}}, {{}, {}, {}}}, "is gone"},
        {"a save file that is not a save", {{{}, "{\"SavedObjectStatus\":[1]}", {}}}, "neither the last version"},
        {"an older balance", {{Store(100), {}, {}}, {Store(40), {}, {}}}, "the progress went back"},
        {"a lower level", {{Store(0, {}, 3), {}, {}}, {Store(0, {}, 2), {}, {}}}, "the progress went back"},
        {"an earlier tutorial step",
         {{Store(0, {}, 1, 5), {}, {}}, {Store(0, {}, 1, 4), {}, {}}},
         "the progress went back"},
        {"a paid panel asking for its price again",
         {{Store(10, 0), {}, {}}, {Store(10, 50), {}, {}}},
         "remaining price of the panel"},
        {"a cover taken away that comes back",
         {{{}, "{\"SavedObjectStatus\":[true]}", {}},
          {{}, "{\"SavedObjectStatus\":[false]}", {}},
          {{}, "{\"SavedObjectStatus\":[true]}", {}}},
         "went back to on"},
        {"a panel revealed and bought that comes back",
         {{{}, "{\"SavedObjectStatus\":[false]}", {}},
          {{}, "{\"SavedObjectStatus\":[true]}", {}},
          {{}, "{\"SavedObjectStatus\":[false]}", {}},
          {{}, "{\"SavedObjectStatus\":[true]}", {}}},
         "went back to on"},
        {"a temporary that a start which saved left in place",
         {{Store(100), {}, {tmp}}, {Store(101), {}, {tmp}}},
         "is still there after a restart"},
        {"a file moved aside as corrupt", {{Store(0), {}, {"prefs.json.corrupt"}}}, "moved it aside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempFolder folder;
        Reliability::DataFolderWatch watch(folder.path(), {{kPanel, 50.0f}});
        std::vector<std::string> problems;
        for (std::size_t i = 0; i < c.looks.size(); ++i) {
            // Judges the look before this one, so the last look's problems are left for the checks
            // after the loop. The message is evaluated only on failure, when front() exists.
            EXPECT_TRUE(problems.empty()) << "look " << i << ": " << problems.front();
            const Folder& look = c.looks[i];
            Put(folder.path() + "/prefs.json", look.store);
            Put(folder.path() + "/Save.json", look.save);
            // Clears what the previous state put beside the two files, so a temporary not listed
            // in others is really gone.
            for (const auto& entry : fs::directory_iterator(folder.path()))
                if (entry.path().filename() != "prefs.json" && entry.path().filename() != "Save.json")
                    fs::remove(entry.path());
            for (const std::string& other : look.others) Put(folder.path() + "/" + other, "");
            problems = watch.Look();
        }
        if (!c.problem) {
            EXPECT_TRUE(problems.empty()) << problems.front();
            continue;
        }
        std::string all;
        for (const std::string& problem : problems) all += problem + "\n";
        EXPECT_NE(all.find(c.problem), std::string::npos) << all;
    }
}

TEST(KillWatch, AQuitLeavesNoTemporaryAtAll) {
    testing_support::TempFolder folder;
    Reliability::DataFolderWatch watch(folder.path(), {});
    Put(folder.path() + "/prefs.json.tmp-x9y8z7", "");
    // One temporary is a fault at once here, whereas Look() lets it pass the first time. Exactly
    // one problem is expected, so the missing prefs.json and Save.json must not be reported.
    const auto problems = watch.LookAfterQuit();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems.front().find("left after the game quit"), std::string::npos);
}

}  // namespace
