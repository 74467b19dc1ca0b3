#pragma once
// The desktop client's command line: the headless runner's options with the same meaning, and
// the window's own.
//
//     threadworks-desktop [--data DIR] [--level NAME|FILE.json] [--seed N] [--autopilot]
//                         [--screenshot FILE.png] [--frames N] [--width W] [--height H] [--help]

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace Desktop {

struct ClientOptions {
    std::string dataPath;               // empty: the engine's default persistent data folder
    std::string level;                  // empty: the stored level (a new player: level 1)
    std::optional<std::uint32_t> seed;  // the engine's random source; empty: the engine's default
    bool autopilot = false;             // the autopilot plays; the window only shows it
    std::string screenshotPath;         // empty: play in a window
    int frames = 0;                     // frames to run; 0: until the window is closed (120 with a screenshot)
    int width = 540, height = 960;      // window pixels
};

// The options, or the exit status after printing the help (0) or what is wrong (2).
std::variant<ClientOptions, int> ParseClientOptions(int argc, const char* const* argv);

}  // namespace Desktop
