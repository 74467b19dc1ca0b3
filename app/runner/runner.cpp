/*
 * Carries one run from its options to its exit status. Inputs are checked first, then the engine
 * is built and stepped frame by frame, and the results are gathered, printed and written out if
 * asked. Each pass lets the pilot act, steps the engine and drains the log before it reads state,
 * pools and money, so the figures belong to the frame just finished. What later frames could
 * overwrite, such as completions and peaks, goes into the report during the loop; the totals are
 * copied from the game's static counters after Quit.
 */
#include "runner/runner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <variant>

#include "autopilot/autopilot.h"
#include "foundation/pooling/pool_instance.h"
#include "levels/app_scenes.h"
#include "managers/game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "production/cloth_machine.h"
#include "runner/conservation_check.h"
#include "runner/progress.h"
#include "runner/run_setup.h"
#include "shop/cash_stack.h"
#include "shop/checkout.h"
#include "shop/coin_ui.h"
#include "sources/resource_throw.h"
#include "tutorial/tutorial.h"
#include "upgrades/purchase_panel_ui.h"
#include "workers/worker_spawners.h"

namespace Runner {
namespace {

// The report file must be one the run can write, before the run spends its time.
std::optional<std::string> PrepareReport(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return "the report file '" + path + "' is a folder";
    // Opening for append creates a missing file but leaves an earlier report intact, so a run that
    // stops before its end does not wipe it.
    std::ofstream probe(path, std::ios::app);
    if (!probe) return "cannot write the report file '" + path + "'";
    return std::nullopt;
}

// Adds up the kinds because a timeline entry holds a single total.
long long SoldSoFar() {
    long long sold = 0;
    for (std::size_t i = 0; i < kClothNames.size(); ++i) sold += Checkout::Sold[i];
    return sold;
}

// Empty while there is no game manager.
std::optional<Managers::GameStates> State() {
    const auto& game = Managers::GameManager::Instance;
    if (!game) return std::nullopt;
    return game->GameState();
}

// An empty optional never equals a state, so this and Playing are both false until the manager
// exists.
bool InMenu() { return State() == Managers::GameStates::MENU; }
bool Playing() { return State() == Managers::GameStates::GAME; }

}  // namespace

int Run(const RunOptions& options) {
    const auto scenes = ScenesFor(options.level);
    if (const std::string* error = std::get_if<std::string>(&scenes)) {
        std::fprintf(stderr, "threadworks: %s\n", error->c_str());
        return 2;
    }
    const std::string dataPath =
        options.dataPath.empty() ? engine::Files::DefaultPersistentDataPath() : options.dataPath;
    // Both preparations run while the list is built, before the loop looks at either; if both
    // fail, only the data folder's problem is printed.
    for (const auto& problem : {PrepareDataFolder(dataPath), PrepareReport(options.reportPath)})
        if (problem) {
            std::fprintf(stderr, "threadworks: %s\n", problem->c_str());
            return 2;
        }

    engine::EngineSettings settings;
    settings.persistentDataPath = dataPath;
    settings.randomSeed = options.seed;
    engine::Engine engine(settings);
    if (auto error = Levels::RegisterAppScenes(engine, std::get<Levels::AppScenes>(scenes))) {
        std::fprintf(stderr, "threadworks: %s\n", error->What().c_str());
        return 2;
    }

    RunReport report;
    report.seed = options.seed;
    // Rounds to whole frames and runs at least one: 60 s gives 3600, and 2.51 s gives 150.6, so
    // 151.
    const long long frames = std::max(1LL, std::llround(options.seconds * 60));
    if (!options.quiet)
        std::fprintf(stderr, "threadworks: %s for %.0f game seconds, seed %u, data folder %s%s%s\n",
                     options.level.empty() ? "the stored level" : options.level.c_str(), options.seconds, options.seed,
                     dataPath.c_str(), options.autopilot ? ", autopilot" : "", options.check ? ", checked" : "");

    engine::LogCapture log;
    Progress progress(static_cast<double>(frames) / 60.0, !options.quiet);
    // Counts warnings and errors even when quiet, since errors decide the exit status. Clearing at
    // the end is what keeps a line from being counted again on the next call.
    auto drainLog = [&] {
        for (const engine::LogLine& line : log.Lines()) {
            if (line.level == engine::LogLevel::Info) continue;
            (line.level == engine::LogLevel::Error ? report.errors : report.warnings)++;
            if (options.quiet) continue;
            progress.Interrupt();
            std::fprintf(stderr, "%8.2f s [%s] %s%s%s\n", engine.time().time, engine::Log::LevelName(line.level),
                         line.message.c_str(), line.context.empty() ? "" : " @ ", line.context.c_str());
        }
        log.Clear();
    };

    Autopilot::Autopilot pilot(engine, {.play = options.autopilot});
    ConservationCheck check;
    bool startTaken = false;
    // The game manager reads GAME before any level has put it into its menu: play starts with the
    // first GAME after a MENU, once the level (and its starting balance) exists.
    bool menuSeen = false;
    // A steady clock does not jump when the system time is changed, so the speed stays meaningful.
    const auto wallStart = std::chrono::steady_clock::now();
    auto wallSeconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    };
    // Stops checking after the first violation, so the report keeps that one and not a later
    // consequence of it.
    auto verify = [&] {
        if (!options.check || report.violations > 0) return;
        if (auto problem = check.Verify(engine)) {
            report.violations = 1;
            report.violation = *problem;
        }
    };

    engine.LoadScene("Main");
    drainLog();
    long long frame = 0;
    std::optional<Managers::GameStates> state = State();
    // A --levels of 0 never ends the run early.
    const auto levelsDone = [&] {
        return options.levels > 0 && report.completed.size() >= static_cast<std::size_t>(options.levels);
    };
    while (frame < frames && report.violations == 0 && !levelsDone()) {
        // Called with or without --autopilot, which only sets the pilot's `play`.
        pilot.Act();
        engine.Step(kFrameSeconds);
        ++frame;
        drainLog();
        // A completion is counted on the change into the state, not while it lasts: a screen that
        // stands for 90 frames adds one entry.
        const auto now = State();
        if (now == Managers::GameStates::LEVELCOMPLETE && state != now)
            report.completed.push_back({engine.activeScene().name(), static_cast<double>(frame) / 60.0});
        state = now;
        menuSeen = menuSeen || InMenu();
        // Happens once per run, so a later level does not move the starting balance. It must come
        // before verify() so that the money check begins from this frame's balance.
        if (!startTaken && menuSeen && Playing()) {
            startTaken = true;
            report.startBalance = Balance(engine);
            check.BeginMoney(engine);
        }
        verify();
        // Keeps the highest value seen for each pool: 12 copies followed later by a reading of 8
        // stays 12.
        for (const auto& [name, copies] : Pooling::PoolManagerTracker::CopiesMade) {
            auto [peak, added] = report.poolPeaks.try_emplace(name, copies);
            if (!added) peak->second = std::max(peak->second, copies);
        }
        // The tutorial's step is forgotten when its level is left for the next one: the report keeps
        // the furthest it got.
        report.tutorialStep = std::max(report.tutorialStep, engine.store().GetInt(Tutorial::kStepKey, 0));
        // One entry per full game second: frame 120 is stored as t = 2, and a run of 150 frames
        // has no entry for its last half second.
        if (frame % 60 == 0)
            report.timeline.push_back({static_cast<int>(frame / 60), Balance(engine), SoldSoFar(),
                                       CoinUI::Money[static_cast<std::size_t>(CoinUI::MoneyFlow::Credited)],
                                       CoinUI::Money[static_cast<std::size_t>(CoinUI::MoneyFlow::Paid)]});
        const double done = static_cast<double>(frame) / 60.0;
        // The floor avoids a division by zero if the clock has not advanced yet.
        progress.Update(done, done / std::max(wallSeconds(), 1e-9));
    }
    // May be less than the frames asked for, as a violation or enough completed levels ends the
    // loop early.
    report.frames = frame;
    report.gameSeconds = static_cast<double>(frame) / 60.0;
    report.wallSeconds = wallSeconds();
    report.speedRatio = report.gameSeconds / std::max(report.wallSeconds, 1e-9);
    progress.Finish(report.gameSeconds, report.speedRatio);
    if (report.violations > 0 && !options.quiet)
        std::fprintf(stderr, "threadworks: the check failed after frame %lld (%.2f s): %s\n", frame, report.gameSeconds,
                     report.violation.c_str());

    // Level and state are read before Quit, so they describe the game as the last frame left it.
    report.level = engine.activeScene().name();
    report.state = Managers::GameManager::Instance
                       ? Managers::GameStateName(Managers::GameManager::Instance->GameState())
                       : "none";
    // As a phone closing the app: coins still flying are credited, the store is saved.
    engine.Quit();
    // Quitting can log and can move money, so the log is drained and the check made once more. A
    // violation first found here shows in the summary, as the message above has already been
    // passed.
    drainLog();
    verify();
    // If play never began, the final balance stands in for the starting one, so the summary shows
    // no change instead of a start from 0.
    if (!startTaken) report.startBalance = Balance(engine);
    // Derived from the physics clock: 10 s at a step of 0.02 s would be 500. Rounding absorbs the
    // small error of the division.
    report.physicsSteps = std::llround(engine.time().fixedTime / engine.time().fixedDeltaTime);
    for (std::size_t i = 0; i < report.harvested.size(); ++i) report.harvested[i] = ResourceThrow::Thrown[i];
    for (std::size_t i = 0; i < report.made.size(); ++i) report.made[i] = ClothMachine::Made[i];
    for (std::size_t i = 0; i < report.sold.size(); ++i) report.sold[i] = Checkout::Sold[i];
    report.billsCollected = CashStack::Collected[0];
    report.unlocked = PurchasePanelUI::Unlocked;
    report.workers = {CottonWorkerSpawner::Hired, SheepWorkerSpawner::Hired, IronWorkerSpawner::Hired};
    report.tutorialStep = std::max(report.tutorialStep, engine.store().GetInt(Tutorial::kStepKey, 0));
    // Read after Quit so that the coins it credits are included; the total can therefore exceed
    // the last timeline entry.
    report.moneyEarned = CoinUI::Money[static_cast<std::size_t>(CoinUI::MoneyFlow::Credited)];
    report.moneySpent = CoinUI::Money[static_cast<std::size_t>(CoinUI::MoneyFlow::Paid)];
    report.balance = Balance(engine);

    // Printed even when quiet, and before the report file is written, so a failed write does not
    // lose the figures.
    std::fputs(report.Summary().c_str(), stdout);
    std::fflush(stdout);
    if (!options.reportPath.empty()) {
        std::ofstream out(options.reportPath, std::ios::trunc);
        out << report.Json();
        if (!out) {
            std::fprintf(stderr, "threadworks: cannot write the report file '%s'\n", options.reportPath.c_str());
            return 2;
        }
    }
    // Warnings alone leave the status at 0.
    return report.violations > 0 || report.errors > 0 ? 1 : 0;
}

}  // namespace Runner
