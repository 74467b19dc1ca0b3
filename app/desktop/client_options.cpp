/*
 * Turns the command line into ClientOptions with CLI11. Options are bound to the fields of one
 * local record, and checks refuse bad values during the parse. The caller gets the filled record
 * or an exit status, never both. Defaults given as text only feed the help, so a field whose
 * option is absent keeps its initial value.
 */
#include "app/desktop/client_options.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "runner/run_setup.h"

namespace Desktop {
namespace {

// At 1/60 s a frame, this is two seconds of play before the picture is taken.
constexpr int kScreenshotFrames = 120;

}  // namespace

std::variant<ClientOptions, int> ParseClientOptions(int argc, const char* const* argv) {
    ClientOptions o;
    CLI::App app(
        "Plays Threadworks in a window: the mouse is the finger, arrows or WASD steer, Esc pauses, F1 "
        "shows the developer overlay.",
        "threadworks-desktop");
    app.add_option("--data", o.dataPath, "Persistent data folder (the store, the save); a fresh one is a new player")
        ->check([](const std::string& v) { return v.empty() ? std::string("needs a folder, not an empty text") : ""; })
        ->default_str(engine::Files::DefaultPersistentDataPath());
    app.add_option("--level", o.level, "Play this built-in level, or this level file (a path ending in .json)")
        ->check([](const std::string& v) {
            // The scenes are resolved only to learn of an error and then dropped; just the name is
            // kept in the options.
            const auto scenes = Runner::ScenesFor(v);
            const std::string* error = std::get_if<std::string>(&scenes);
            return error ? *error : std::string();
        })
        ->default_str("the stored level, in the order of levels/Main.json");
    app.add_option("--seed", o.seed, "Seed of the engine's random source")
        ->default_str(std::to_string(engine::EngineSettings{}.randomSeed));
    app.add_flag("--autopilot", o.autopilot, "Watch the autopilot play")->default_str("off");
    app.add_option("--screenshot", o.screenshotPath, "Run without a display and write the last frame to this PNG file")
        ->check([](const std::string& v) {
            // The comparison is case-sensitive, so "shot.PNG" is refused.
            return v.ends_with(".png") ? std::string() : "takes a file name ending in .png, not '" + v + "'";
        });
    app.add_option("--frames", o.frames,
                   "Frames of 1/60 s to run (with --screenshot: " + std::to_string(kScreenshotFrames) +
                       "); none: until the window closes")
        ->check(CLI::Range(1, 1000000));
    app.add_option("--width", o.width, "Window width in pixels")->check(CLI::Range(64, 8192))->capture_default_str();
    app.add_option("--height", o.height, "Window height in pixels")->check(CLI::Range(64, 8192))->capture_default_str();
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        // Help arrives as an exception derived from ParseError, so this handler must stand before
        // the general one, or asking for help would return 2.
        return app.exit(help);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "threadworks-desktop: %s\nRun with --help for the options.\n", e.what());
        return 2;
    }
    // The range check refuses an explicit 0, so 0 here means that --frames was not given.
    if (!o.screenshotPath.empty() && o.frames == 0) o.frames = kScreenshotFrames;
    return o;
}

}  // namespace Desktop
