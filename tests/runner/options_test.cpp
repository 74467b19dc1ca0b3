// The runner's command line: defaults, values, and the refusals that exit with status 2.

#include "runner/options.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

// Feeds argument lists to the option parser as main would receive them and checks which side of
// the result comes back: the options to run with, or an exit status, 0 after the help and 2 after
// a refusal. The program's name is put in front here, so the tests list only what a user would
// type after it.
std::variant<Runner::RunOptions, int> Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "threadworks");
    return Runner::ParseOptions(static_cast<int>(args.size()), args.data());
}

TEST(RunnerOptions, DefaultToAMinuteOfTheStoredLevelWithAFixedSeed) {
    const auto parsed = Parse({});
    ASSERT_TRUE(std::holds_alternative<Runner::RunOptions>(parsed));
    const auto& options = std::get<Runner::RunOptions>(parsed);
    EXPECT_EQ(options.level, "");
    EXPECT_EQ(options.seconds, 60);
    EXPECT_EQ(options.seed, 12345u);
    EXPECT_FALSE(options.autopilot || options.check || options.quiet);
    EXPECT_EQ(options.reportPath, "");
}

TEST(RunnerOptions, TakeEveryOption) {
    // The flags stand directly before other options, so the test also shows that a flag does not
    // take the next word as its value.
    const auto parsed = Parse({"--level", "first-loop", "--seconds", "600", "--seed", "1", "--autopilot", "--check",
                               "--report", "r.json", "--data", "/tmp/x", "--quiet", "--levels", "1"});
    ASSERT_TRUE(std::holds_alternative<Runner::RunOptions>(parsed));
    const auto& options = std::get<Runner::RunOptions>(parsed);
    EXPECT_EQ(options.level, "first-loop");
    EXPECT_EQ(options.seconds, 600);
    EXPECT_EQ(options.seed, 1u);
    EXPECT_TRUE(options.autopilot && options.check && options.quiet);
    EXPECT_EQ(options.reportPath, "r.json");
    EXPECT_EQ(options.dataPath, "/tmp/x");
    EXPECT_EQ(options.levels, 1);
}

TEST(RunnerOptions, RefuseBadArgumentsWithStatus2) {
    // Covers numbers out of range, words that are not numbers, empty paths, an unknown option, an
    // option without its value and a word that belongs to no option.
    const std::vector<std::vector<const char*>> bad = {
        {"--seconds", "0"}, {"--seconds", "ten"}, {"--seconds", "-5"}, {"--seed", "-1"}, {"--seed", "x"},
        {"--data", ""},     {"--report", ""},     {"--frames", "10"},  {"--level"},      {"stray"},
        {"--levels", "-1"}, {"--levels", "one"},
    };
    for (const auto& args : bad) {
        const auto parsed = Parse(args);
        std::string line;
        for (const char* a : args) line += std::string(a) + " ";
        // Must stop the test on failure, since std::get<int> throws when the parser returned
        // options.
        ASSERT_TRUE(std::holds_alternative<int>(parsed)) << line;
        EXPECT_EQ(std::get<int>(parsed), 2) << line;
    }
}

TEST(RunnerOptions, HelpListsEveryOptionWithItsDefault) {
    testing::internal::CaptureStdout();
    const auto parsed = Parse({"--help"});
    // Ends the capture before the first check, so that failure messages reach the real output
    // again.
    const std::string help = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(std::holds_alternative<int>(parsed));
    EXPECT_EQ(std::get<int>(parsed), 0);
    // The values 60 and 12345 are the defaults checked in the first test; a changed default has to
    // be changed in both.
    for (const char* expected : {"--level", "--seconds", "=60", "--seed", "=12345", "--autopilot", "--data", "--report",
                                 "--check", "--quiet", "--list-kinds", "--levels"})
        EXPECT_NE(help.find(expected), std::string::npos) << expected;
}

}  // namespace
