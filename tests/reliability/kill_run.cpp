/*
 * Plays one level over and over in child processes, cutting each run short with SIGKILL, and
 * gathers every broken promise as a line of text. The panel prices and the start-up time are
 * measured first, on scratch folders, since the watch needs the prices and the range of kill
 * moments needs the time. Then each round starts a run on the shared data folder, waits, kills and
 * reaps it, reads its log and lets one DataFolderWatch compare the folder with the round before. A
 * last run is left to end by itself, and its report is held against what the watch knew before it
 * began.
 */
#include "kill_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>

#include "kill_watch.h"
#include "levels/app_scenes.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "runner/run_setup.h"
#include "upgrades/purchase_panel_ui.h"

extern char** environ;

namespace fs = std::filesystem;

namespace Reliability {
namespace {

using Clock = std::chrono::steady_clock;

// A run of the runner, its standard output and error in `logPath`; `untilTheEnd` stops it once the
// level is completed, before the next level is played.
pid_t Start(const KillRunOptions& options, std::uint32_t seed, double seconds, const std::string& reportPath,
            const std::string& logPath, bool untilTheEnd = false) {
    // These strings own the text that argv will point into, so they must outlive the posix_spawn
    // call.
    std::vector<std::string> args = {
        options.runner,       "--level",     options.level, "--seconds", std::to_string(seconds), "--seed",
        std::to_string(seed), "--autopilot", "--check",     "--data",    options.dataFolder};
    if (!reportPath.empty()) args.insert(args.end(), {"--report", reportPath});
    if (untilTheEnd) args.insert(args.end(), {"--levels", "1"});
    std::vector<char*> argv;
    // Pointers are taken only once args has its final size, because a later insert could move the
    // strings and leave argv dangling. The null pointer after them marks the end of the list for
    // posix_spawn.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The actions run in order in the child: standard output is opened on the log first, then
    // standard error is made a copy of it. O_TRUNC empties the log at each start, so a log must be
    // read before the next run begins.
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, options.runner.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    // posix_spawn returns an error number rather than -1, so any nonzero result is turned into the
    // -1 that callers test for.
    return failed ? -1 : pid;
}

// A file that cannot be opened gives an empty string, which callers see as a log without errors or
// as a report that does not parse.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The error lines of a run's log.
std::vector<std::string> ErrorLines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.find("[error]") != std::string::npos || line.find("ERROR: ") != std::string::npos ||
            line.find("runtime error:") != std::string::npos)
            lines.push_back(line);
    return lines;
}

std::string Status(int raw) {
    // The signal case comes first because WEXITSTATUS has a meaning only for a process that exited
    // normally.
    if (WIFSIGNALED(raw)) return std::string("ended by signal ") + strsignal(WTERMSIG(raw));
    return "exited with status " + std::to_string(WEXITSTATUS(raw));
}

// Wall seconds from a start to the first save of a new player, on a scratch folder; the time
// waited when there is none within a minute.
double StartUpSeconds(const KillRunOptions& options) {
    // Only the folder differs from the real options, so the measured start is like the later ones
    // while the watched folder stays untouched.
    KillRunOptions scratch = options;
    scratch.dataFolder = options.dataFolder + ".start-up";
    std::error_code ec;
    fs::remove_all(scratch.dataFolder, ec);
    fs::create_directories(scratch.dataFolder, ec);
    const pid_t pid = Start(scratch, options.seed, 1.0e5, "", "/dev/null");
    const auto started = Clock::now();
    auto waited = [&] { return std::chrono::duration<double>(Clock::now() - started).count(); };
    // Polls every 2 ms. When the start failed, the loop is skipped and the result is close to
    // zero.
    while (pid >= 0 && waited() < 60 && !fs::exists(scratch.dataFolder + "/prefs.json", ec))
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Read before the kill, so that ending and reaping the process does not count as start-up
    // time.
    const double seconds = waited();
    if (pid >= 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    fs::remove_all(scratch.dataFolder, ec);
    return seconds;
}

}  // namespace

std::vector<std::pair<std::string, float>> PanelPrices(const std::string& level) {
    auto scenes = Runner::ScenesFor(level);
    // The scenes come as a variant; any other alternative than AppScenes gives an empty list of
    // prices.
    const auto* app = std::get_if<Levels::AppScenes>(&scenes);
    if (!app) return {};
    // The process id in the name keeps two tests running at once from sharing a probe folder.
    const fs::path scratch = fs::temp_directory_path() / ("kill-test-probe-" + std::to_string(::getpid()));
    std::vector<std::pair<std::string, float>> prices;
    {
        engine::LogCapture quiet;  // a level played without its first scene complains
        engine::EngineSettings settings;
        settings.persistentDataPath = scratch.string();
        engine::Engine engine(settings);
        // A true result here means that registering failed, and the price list then stays empty.
        if (!Levels::RegisterAppScenes(engine, *app)) {
            engine.LoadScene(app->levels.empty() ? level : app->levels.front());
            engine.Step(1.0f / 60.0f);
            for (const PurchasePanelUI* panel : engine.FindObjectsOfType<PurchasePanelUI>(true))
                prices.emplace_back(PurchasePanelUI::PositionKey(panel->transform().position()), panel->Price);
        }
    }
    // The engine's block has closed by now, so the engine is destroyed before its data folder is
    // removed.
    std::error_code ec;
    fs::remove_all(scratch, ec);
    return prices;
}

KillRunResult RunKillTest(const KillRunOptions& options) {
    KillRunResult result;
    // Each problem is printed as it is found as well as kept, so a long test shows it before the
    // end.
    auto problem = [&](const std::string& when, const std::string& what) {
        result.problems.push_back(when + ": " + what);
        std::printf("kill test: PROBLEM %s: %s\n", when.c_str(), what.c_str());
    };
    std::error_code ec;
    fs::remove_all(options.dataFolder, ec);
    fs::create_directories(options.dataFolder, ec);
    // The log and the report lie beside the data folder, not in it, so the watch does not meet
    // them among the game's files.
    const std::string logPath = options.dataFolder + ".log";
    const std::string reportPath = options.dataFolder + ".report.json";

    const auto prices = PanelPrices(options.level);
    DataFolderWatch watch(options.dataFolder, {prices.begin(), prices.end()});
    std::mt19937 random(options.seed);
    const double startUp = StartUpSeconds(options);
    // With the default 0.02 and 1.5 and a measured start-up of 0.8 s, kills fall between 0.02 s
    // and 2.3 s after a start. Some can therefore land before the first save. The seed fixes the
    // random sequence, but the waits still scale with the measured time.
    std::uniform_real_distribution<double> runLength(options.shortestRun, startUp + options.longestRun);
    std::printf(
        "kill test: level %s, %d kills, seed %u, %zu purchase panels, data folder %s; the first save comes "
        "%.3f s after a start; kills from %.3f s to %.3f s after one\n",
        options.level.c_str(), options.kills, options.seed, prices.size(), options.dataFolder.c_str(), startUp,
        options.shortestRun, startUp + options.longestRun);

    for (int k = 1; k <= options.kills; ++k) {
        const std::string when = "kill " + std::to_string(k);
        const double wait = runLength(random);
        // Each round gets its own seed: with seed 1, the third kill plays with seed 4. The long
        // play time is there so that the kill, not the clock of the run, ends it.
        const pid_t pid = Start(options, options.seed + static_cast<std::uint32_t>(k), 1.0e5, "", logPath);
        if (pid < 0) {
            problem(when, "cannot start " + options.runner);
            return result;
        }
        const auto started = Clock::now();
        int raw = 0;
        bool endedByItself = false;
        while (std::chrono::duration<double>(Clock::now() - started).count() < wait) {
            // WNOHANG polls without blocking and reaps the run if it has ended. After that the
            // process id may be given to another process, so it must not be signalled any more.
            if (::waitpid(pid, &raw, WNOHANG) == pid) {
                endedByItself = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The blocking waitpid after the signal makes sure that the process is gone before its log
        // and folder are read.
        if (!endedByItself) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &raw, 0);
            ++result.kills;
        }
        const std::string log = ReadText(logPath);
        // Ending early is a problem even with exit status 0, since the run was meant to last until
        // its kill.
        if (endedByItself) problem(when, "the run " + Status(raw) + " before it was killed:\n" + log);
        for (const std::string& line : ErrorLines(log)) problem(when, "the run logged " + line);
        // One look per round, so each comparison spans exactly one run.
        for (const std::string& found : watch.Look()) problem(when, found);
        if (options.verbose)
            std::printf("kill %d/%d after %.3f s: store version %d, save version %d, %s\n", k, options.kills, wait,
                        watch.storeVersions(), watch.saveVersions(), watch.progress().Describe().c_str());
    }

    const std::string when = "the last run";
    // Both values are copied before the last run, because LookAfterQuit moves the watch on to the
    // state that run leaves behind.
    const double unpaid = watch.Unpaid();
    const SavedProgress saved = watch.progress();
    const pid_t pid = Start(options, options.seed, options.finalSeconds, reportPath, logPath, options.reachEnd);
    int raw = 0;
    if (pid < 0 || ::waitpid(pid, &raw, 0) != pid) {
        problem(when, "cannot run " + options.runner);
        return result;
    }
    const std::string log = ReadText(logPath);
    if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0) problem(when, Status(raw) + ":\n" + log);
    for (const std::string& found : watch.LookAfterQuit()) problem(when, found);
    // With exceptions off, a missing or broken report parses to a discarded value, which is not an
    // object and is reported below.
    const nlohmann::json report = nlohmann::json::parse(ReadText(reportPath), nullptr, false);
    if (!report.is_object()) {
        problem(when, "no report in " + reportPath);
    } else {
        // The fallback of -1 makes a missing count fail the check instead of passing as zero.
        if (report.value("violations", -1) != 0 || report.value("errors", -1) != 0)
            problem(when, "the report counts violations or errors: " + report.dump());
        // Paying more than the panels still asked for buys something twice.
        const double spent = report.value("money_spent", 0.0);
        // One coin per panel is allowed for rounding: with 300 still unpaid on 5 panels, spending
        // 305 passes and 306 does not.
        if (spent > unpaid + static_cast<double>(prices.size()))
            problem(when, "it spent " + std::to_string(spent) + " where the panels asked for " +
                              std::to_string(unpaid) + " at its start");
        // It resumed where the files left off: the balance it started from (what the money check
        // measures the run against) is the one on disk.
        const double started = report.value("balance", 0.0) - report.value("money_earned", 0.0) + spent;
        // The tolerance is one coin plus a millionth of the balance for float rounding, so 3 coins
        // at a balance of 2,000,000.
        if (std::abs(started - saved.balance) > 1 + 1e-6 * saved.balance)
            problem(when, "it started from a balance of " + std::to_string(started) + " where the store held " +
                              std::to_string(saved.balance));
        if (report.contains("tutorial_step") && report.value("tutorial_step", 0) < saved.tutorialStep)
            problem(when, "it ended at tutorial step " + std::to_string(report.value("tutorial_step", 0)) +
                              " where the store held " + std::to_string(saved.tutorialStep));
        const bool ended = report.value("state", "") == "LEVELCOMPLETE" || report.value("levels_completed", 0) > 0;
        if (options.reachEnd && !ended) problem(when, "it did not reach the level's end: " + report.dump());
        std::printf("kill test: the last run ended in %s after %.0f game seconds, balance %.0f, spent %.0f\n",
                    report.value("state", "?").c_str(), report.value("game_seconds", 0.0), report.value("balance", 0.0),
                    spent);
    }
    // The returns above leave these counters at zero; the problems list then tells why.
    result.storeVersions = watch.storeVersions();
    result.saveVersions = watch.saveVersions();
    result.temporariesSeen = watch.temporariesSeen();
    std::printf(
        "kill test: %d kills, %d store versions, %d save versions, %d temporary files left by kills, %zu "
        "problems\n",
        result.kills, result.storeVersions, result.saveVersions, result.temporariesSeen, result.problems.size());
    return result;
}

}  // namespace Reliability
