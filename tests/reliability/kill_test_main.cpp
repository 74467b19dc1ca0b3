// kill_test: the kill-and-resume run on the command line (tools/kill-test, and CTest with 20 kills).
// Exit status 0 when no kill found a problem, 1 when one did, 2 for a bad argument.

#include <CLI/CLI.hpp>
#include <cstdio>

#include "kill_run.h"

int main(int argc, char** argv) {
    // The struct's initial values serve as the defaults of the options below, and
    // capture_default_str puts them into the help text.
    Reliability::KillRunOptions options;
    CLI::App app(
        "Plays a level with the autopilot on one data folder, kills the game with SIGKILL at random moments and "
        "restarts it, checking the folder after every kill; then plays on undisturbed with the checks.",
        "kill_test");
    // The runner and the data folder have no usable default, so parsing fails without them.
    // RunKillTest deletes whatever the data folder held.
    app.add_option("--runner", options.runner, "The threadworks program")->required();
    app.add_option("--level", options.level, "The level to play (a built-in name or a level file)")
        ->capture_default_str();
    app.add_option("--data", options.dataFolder, "The data folder, made afresh")->required();
    app.add_option("--kills", options.kills, "How many times to kill the game")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--seed", options.seed, "Seed of the kill moments (and of the runs' seeds)")->capture_default_str();
    app.add_option("--shortest", options.shortestRun, "Fewest wall seconds from a start to its kill")
        ->check(CLI::Range(0.0, 600.0))
        ->capture_default_str();
    app.add_option("--longest", options.longestRun,
                   "Most wall seconds from a start to its kill, beyond the start-up time (measured)")
        ->check(CLI::Range(0.001, 600.0))
        ->capture_default_str();
    app.add_option("--final-seconds", options.finalSeconds,
                   "Game seconds of the last, undisturbed run (with --reach-end: the most it may take)")
        ->check(CLI::Range(1.0, 1.0e6))
        ->capture_default_str();
    app.add_flag("--reach-end", options.reachEnd, "The last run must reach the level-complete screen");
    // The leading exclamation mark makes this a negated flag: giving --quiet sets verbose to
    // false.
    app.add_flag("!--quiet", options.verbose, "No line per kill");
    // The macro returns from main by itself when parsing fails or help is asked for, so nothing
    // below runs then.
    CLI11_PARSE(app, argc, argv);
    // The range checks see one option at a time, so the relation between the two is checked here.
    // The random distribution needs a lower bound no greater than its upper one, and the upper one
    // is --longest plus a start-up time that is not negative. For example, --shortest 2 with
    // --longest 1 is refused, while equal values pass.
    if (options.longestRun < options.shortestRun) {
        std::fprintf(stderr, "kill_test: --longest %g is shorter than --shortest %g\n", options.longestRun,
                     options.shortestRun);
        return 2;
    }
    const Reliability::KillRunResult result = Reliability::RunKillTest(options);
    // A runner that cannot be started is also recorded as a problem, so it gives 1 as well.
    return result.problems.empty() ? 0 : 1;
}
