// The headless runner: plays Threadworks from the first scene as a phone would, for a number of
// game seconds, optionally with the built-in autopilot and the conservation checks, and prints a
// summary (and writes a JSON report). `threadworks --help` lists the options.

#include <cstdio>
#include <variant>

#include "levels/app_scenes.h"
#include "platform/core/engine.h"
#include "runner/options.h"
#include "runner/runner.h"

int main(int argc, char** argv) {
    const auto parsed = Runner::ParseOptions(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    const Runner::RunOptions& options = std::get<Runner::RunOptions>(parsed);
    if (options.listKinds) {
        engine::Engine engine;
        std::printf("%s", Levels::GameKinds(engine).Listing().c_str());
        return 0;
    }
    return Runner::Run(options);
}
