/*
 * Turns the command line into a RunOptions, or into an exit status when there is nothing to run.
 * Options are bound to the fields of one local struct, so the parser writes straight into it, and
 * a field whose option is absent keeps the default from its declaration. The checks run during the
 * parse, so a value that fails one ends in the error branch and never reaches the caller.
 */
#include "runner/options.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "platform/core/files.h"

namespace Runner {

std::variant<RunOptions, int> ParseOptions(int argc, const char* const* argv) {
    RunOptions options;
    CLI::App app(
        "Plays Threadworks headless: the start-up as on a phone, the level's menu, the start control "
        "tapped, then frames of 1/60 s of game time as fast as they run.",
        "threadworks");
    // The text given to default_str is only shown in the help; it does not set the field, which
    // stays empty here.
    app.add_option("--level", options.level, "Play this built-in level, or this level file (a path ending in .json)")
        ->default_str("the stored level, in the order of levels/Main.json");
    // The lower bound is one frame: 1/60 s times 60 frames a second gives 1.
    app.add_option("--seconds", options.seconds, "Game seconds to run, start-up included")
        ->check(CLI::Range(1.0 / 60.0, 1.0e6))
        ->capture_default_str();
    app.add_option("--levels", options.levels,
                   "Stop once this many levels are completed (the level-complete screen shows), or at --seconds")
        ->check(CLI::Range(0, 1000000))
        ->default_str("0: run all the seconds");
    app.add_option("--seed", options.seed, "Seed of the game's random source")->capture_default_str();
    app.add_flag("--autopilot", options.autopilot,
                 "A built-in player plays through the touch screen (otherwise nobody plays after the start)")
        ->default_str("off");
    // A check returns the error text, and an empty string means the value is accepted.
    app.add_option("--data", options.dataPath,
                   "Persistent data folder (the store, the saves); a fresh folder is a new player")
        ->check([](const std::string& value) { return value.empty() ? "needs a folder, not an empty text" : ""; })
        ->default_str(engine::Files::DefaultPersistentDataPath());
    app.add_option("--report", options.reportPath, "Write a JSON summary of the run to this file")
        ->check([](const std::string& value) { return value.empty() ? "needs a file name, not an empty text" : ""; })
        ->default_str("none");
    app.add_flag("--check", options.check,
                 "After every frame, check that every pooled item is in one place and that the balance adds up; "
                 "stop at the first violation")
        ->default_str("off");
    app.add_flag("--quiet", options.quiet, "Print only the summary")->default_str("off");
    app.add_flag("--list-kinds", options.listKinds, "List every kind a level file can place, with its fields, and exit")
        ->default_str("off");
    // CallForHelp derives from ParseError, so its handler must come first or --help would be
    // reported as a mistake with status 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "threadworks: %s\nRun with --help for the options.\n", e.what());
        return 2;
    }
    return options;
}

}  // namespace Runner
