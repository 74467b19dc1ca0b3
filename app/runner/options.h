#pragma once
// The command line of the runner `threadworks`.

#include <cstdint>
#include <string>
#include <variant>

namespace Runner {

struct RunOptions {
    std::string level;           // empty: the stored level, in the order of levels/Main.json
    double seconds = 60;         // game seconds to run
    int levels = 0;              // stop once this many levels are completed; 0: run all the seconds
    std::uint32_t seed = 12345;  // the engine's random source
    bool autopilot = false;
    std::string dataPath;    // empty: the user's data folder
    std::string reportPath;  // empty: no report file
    bool check = false;
    bool quiet = false;
    bool listKinds = false;
};

// The options, or the exit status after printing the help (0) or what is wrong (2).
std::variant<RunOptions, int> ParseOptions(int argc, const char* const* argv);

}  // namespace Runner
