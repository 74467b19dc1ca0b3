// The runner program on the level first-loop, a shorter version of the done-when run: a new
// player with the autopilot and the checks sells T-shirts, buys the panel that opens the second
// machine and the hiring point, hires the cotton worker there and ends richer, with no violation
// and no error; the same seed on a fresh data folder gives the same report, wall time and speed
// aside.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine_fixture.h"

namespace {

// Game seconds of the shortened run: long enough for several sales, the purchase and the hire,
// short enough for the sanitizer build.
constexpr int kSeconds = 150;

struct RunResult {
    int status = -1;
    nlohmann::json report;
};

RunResult RunFirstLoop(const std::string& dataFolder, const std::string& reportPath) {
    const std::string command = std::string("'") + THREADWORKS_PROGRAM + "' --level first-loop --seconds " +
                                std::to_string(kSeconds) + " --seed 1 --autopilot --check --quiet --data '" +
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
    const RunResult a = RunFirstLoop(first.path() + "/data", first.path() + "/r.json");
    const RunResult b = RunFirstLoop(second.path() + "/data", second.path() + "/r.json");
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

}  // namespace
