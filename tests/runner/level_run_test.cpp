// The runner program with the autopilot and the checks, each time a new player: on the level
// first-loop it sells T-shirts, buys the panel that opens the second machine and the hiring point,
// hires the cotton worker there and ends richer, the same way twice from the same seed (wall time
// and speed aside); on a whole level in small it follows the tutorial to its end, makes and sells
// every kind of clothing, buys every panel, hires, walks into the finish zone and goes on to the
// next level. No violation and no error either time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace {

// Game seconds of the shortened first-loop run: long enough for several sales, the purchase and
// the hire, short enough for the sanitizer build.
constexpr int kSeconds = 150;
// The whole small level takes the autopilot about four minutes of game time.
constexpr int kLevelSeconds = 300;

struct RunResult {
    int status = -1;
    nlohmann::json report;
};

RunResult RunLevel(const std::string& level, int seconds, const std::string& dataFolder,
                   const std::string& reportPath) {
    const std::string command = std::string("'") + THREADWORKS_PROGRAM + "' --level '" + level + "' --seconds " +
                                std::to_string(seconds) + " --seed 1 --autopilot --check --quiet --data '" +
                                dataFolder + "' --report '" + reportPath + "' > /dev/null";
    RunResult result;
    const int raw = std::system(command.c_str());
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(reportPath);
    if (in) result.report = nlohmann::json::parse(in, nullptr, false);
    return result;
}

TEST(FirstLoopRun, SellsBuysHiresAndEndsRicherTheSameWayTwice) {
    testing_support::TempFolder first, second;
    const RunResult a = RunLevel("first-loop", kSeconds, first.path() + "/data", first.path() + "/r.json");
    const RunResult b = RunLevel("first-loop", kSeconds, second.path() + "/data", second.path() + "/r.json");
    ASSERT_EQ(a.status, 0) << a.report.dump(2);
    ASSERT_TRUE(a.report.is_object());

    const nlohmann::json& r = a.report;
    EXPECT_EQ(r["level"], "first-loop");
    EXPECT_EQ(r["seed"], 1);
    EXPECT_EQ(r["frames"], kSeconds * 60);
    EXPECT_EQ(r["state"], "GAME");
    EXPECT_GT(r["harvested"]["Cotton"].get<int>(), 0);
    EXPECT_GT(r["made"]["Tshirt"].get<int>(), 0);
    EXPECT_GT(r["sold"]["Tshirt"].get<int>(), 0);
    EXPECT_GT(r["bills_collected"].get<int>(), 0);
    EXPECT_GT(r["money_earned"].get<double>(), 0);
    EXPECT_EQ(r["unlocked"], nlohmann::json::array({"SecondCottonMachine", "CottonWorkerPoint"}));
    EXPECT_EQ(r["money_spent"].get<double>(), 100) << "the panel's price, paid once";
    EXPECT_EQ(r["workers"]["CottonWorker"], 1);
    ASSERT_EQ(r["timeline"].size(), static_cast<std::size_t>(kSeconds));
    EXPECT_GT(r["balance"].get<double>(), r["timeline"][0]["balance"].get<double>());
    EXPECT_EQ(r["violations"], 0);
    EXPECT_EQ(r["errors"], 0);

    nlohmann::json left = a.report, right = b.report;
    for (nlohmann::json* report : {&left, &right}) {
        report->erase("wall_seconds");
        report->erase("speed_ratio");
    }
    EXPECT_EQ(left, right) << "the second run differs:\n" << nlohmann::json::diff(left, right).dump(2);
}

TEST(LevelRun, FollowsTheTutorialThroughAWholeLevelToItsEndAndGoesOn) {
    testing_support::TempFolder folder;
    const RunResult run = RunLevel(THREADWORKS_TEST_DATA "/tutorial-level.json", kLevelSeconds, folder.path() + "/data",
                                   folder.path() + "/r.json");
    ASSERT_TRUE(run.report.is_object());
    const nlohmann::json& r = run.report;
    EXPECT_EQ(run.status, 0) << r.dump(2);
    EXPECT_GE(r["tutorial_step"].get<int>(), 12);
    ASSERT_GE(r["levels_completed"].get<int>(), 1);
    EXPECT_EQ(r["completed"][0]["level"], "tutorial-level");
    EXPECT_GT(r["completed"][0]["t"].get<double>(), 0);
    EXPECT_EQ(r["levels_completed"], r["completed"].size());
    EXPECT_EQ(r["state"], "GAME") << "it pressed next level and plays on";
    for (const char* kind : {"Cotton", "Wool", "Iron"}) EXPECT_GT(r["harvested"][kind].get<int>(), 0) << kind;
    for (const char* kind : {"Tshirt", "Robes", "Pullover", "Jacket"}) EXPECT_GT(r["sold"][kind].get<int>(), 0) << kind;
    // The level played on is a fresh replay of the same one, which is bought anew. The panels
    // that show together (the cotton field's and the sheep field's) are bought in the order the
    // autopilot chooses.
    std::vector<std::string> firstPlay = {"ClothMachine1", "CottonField2",     "SheepField", "ClothMachine2Parent",
                                          "IronField",     "FinishUnlockZone", "FinishZone"};
    const auto unlocked = r["unlocked"].get<std::vector<std::string>>();
    ASSERT_GE(unlocked.size(), firstPlay.size());
    std::vector<std::string> bought(unlocked.begin(), unlocked.begin() + static_cast<std::ptrdiff_t>(firstPlay.size()));
    EXPECT_EQ(bought.front(), "ClothMachine1");
    EXPECT_EQ(bought.back(), "FinishZone");
    std::sort(bought.begin(), bought.end());
    std::sort(firstPlay.begin(), firstPlay.end());
    EXPECT_EQ(bought, firstPlay) << "every panel bought once";
    EXPECT_GE(r["workers"]["CottonWorker"].get<int>(), 1);
    EXPECT_EQ(r["violations"], 0);
    EXPECT_EQ(r["errors"], 0);
}

}  // namespace
