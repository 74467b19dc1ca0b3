#pragma once
// Kill and resume: the runner plays with the autopilot on one data folder and is killed with
// SIGKILL at random moments (drawn from a seed, printed), restarted each time, and after every
// kill the folder is looked at as the next start finds it (DataFolderWatch). A last run then
// plays on undisturbed with the checks on: to the level's end when the level has one, else for
// its seconds; it must end clean, with its report saying so.

#include <cstdint>
#include <string>
#include <vector>

namespace Reliability {

struct KillRunOptions {
    std::string runner;  // the threadworks program
    std::string level = "first-loop";
    std::string dataFolder;  // made afresh: a new player
    int kills = 20;
    std::uint32_t seed = 1;
    // Wall seconds from a start to its kill, drawn evenly from `shortestRun` to the start-up time
    // (until the first save of a new player, measured once on a folder of its own) plus
    // `longestRun`, so that a slower build plays as long between kills.
    double shortestRun = 0.02;
    double longestRun = 1.5;
    // Game seconds of the last run; with `reachEnd`, the most it may take to reach the end.
    double finalSeconds = 60;
    bool reachEnd = false;  // the last run must reach the level-complete screen
    bool verbose = true;    // a line per kill on standard output
};

struct KillRunResult {
    std::vector<std::string> problems;  // each with the kill it was found after
    int kills = 0;                      // runs killed (not those that ended on their own first)
    int storeVersions = 0;
    int saveVersions = 0;
    int temporariesSeen = 0;
};

KillRunResult RunKillTest(const KillRunOptions& options);

// The full price of every purchase panel of the level, by its store key, as the level builds on
// a fresh data folder. Empty when the level has none (or cannot be built: the runner says why).
std::vector<std::pair<std::string, float>> PanelPrices(const std::string& level);

}  // namespace Reliability
