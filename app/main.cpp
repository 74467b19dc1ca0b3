// Headless run of the app's start-up: the first scene with the persistent managers, the loading
// scene with its rising fill, the level and its menu, the start button tapped, and play after
// the publisher's interstitial. Prints what happened and the analytics lines written.
//
//     threadworks [--frames N] [--data DIR] [--level NAME|FILE.json] [--list-kinds]
//
// Exits with 0 once the game is in GAME; 1 when GAME is not reached within the frames or the run
// logged an error; 2 for a bad argument, a bad level file or a data folder that cannot be used.

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "levels/app_scenes.h"
#include "managers/game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/sdk/analytics.h"
#include "platform/ui/ui.h"

namespace {

struct Options {
    int frames = 120;      // frames of 1/60 s at most
    std::string dataPath;  // empty: the engine's default persistent data folder
    std::string level;     // empty: the stored level of Main's level order
    bool listKinds = false;
};

// The options, or the exit status after printing help or what is wrong.
std::variant<Options, int> Parse(int argc, char** argv) {
    Options options;
    CLI::App app("Plays the start-up of Threadworks headless, from the first scene to play.", "threadworks");
    app.add_option("--frames", options.frames, "Frames of 1/60 s to run at most")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--data", options.dataPath, "Persistent data folder (the store, the analytics file)")
        ->check([](const std::string& value) { return value.empty() ? "needs a folder, not an empty text" : ""; })
        ->default_str(engine::Files::DefaultPersistentDataPath());
    app.add_option("--level", options.level, "Play this built-in level, or this level file (a path ending in .json)")
        ->default_str("the stored level, in the order of levels/Main.json");
    app.add_flag("--list-kinds", options.listKinds, "List every kind a level file can place, with its fields, and exit")
        ->default_str("off");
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

// The scenes to play: the built-in ones, with the level asked for as the only level.
std::variant<Levels::AppScenes, std::string> ScenesFor(const std::string& level) {
    Levels::AppScenes scenes;
    if (level.empty()) return scenes;
    if (level.ends_with(".json") || level.find('/') != std::string::npos) {
        engine::level::SourceResult read = engine::level::ReadSource(level);
        if (read.error) return read.error->What();
        // A Main.json or LoadScene.json from disk replaces that scene; the levels stay as they are.
        if (read.source->name != "Main" && read.source->name != "LoadScene") scenes.levels = {read.source->name};
        scenes.files.push_back(std::move(*read.source));
        return scenes;
    }
    const bool fixedScene = level == "Main" || level == "LoadScene";
    if (fixedScene || !Levels::BuiltInLevel(level)) {
        std::string known;
        for (const auto& builtIn : Levels::BuiltInLevels())
            if (builtIn.name != "Main" && builtIn.name != "LoadScene") known += " " + builtIn.name;
        return "there is no built-in level '" + level + "' (built-in levels:" + known + ")";
    }
    scenes.levels = {level};
    return scenes;
}

// The data folder must be a folder the run can write to; made when it is missing. False after
// printing what is wrong.
bool PrepareDataFolder(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_directory(path, ec)) {
        std::fprintf(stderr, "threadworks: the data folder '%s' is a file, not a folder\n", path.c_str());
        return false;
    }
    if (!engine::Files::CreateDirectory(path)) {
        std::fprintf(stderr, "threadworks: cannot create the data folder '%s'\n", path.c_str());
        return false;
    }
    if (::access(path.c_str(), W_OK | X_OK) != 0) {
        std::fprintf(stderr, "threadworks: the data folder '%s' is not writable\n", path.c_str());
        return false;
    }
    return true;
}

// Prints the loading fill at the end of each frame, once every component has run.
class FillPrinter : public engine::EngineService {
public:
    explicit FillPrinter(engine::Engine& engine) : EngineService{engine::FrameStage::Late}, _engine(engine) {}
    std::function<void()> beforePrint;  // keeps earlier output in order
    void Run(engine::FrameStage) override {
        auto* fill = _engine.Find(Levels::LoadingFillName);
        if (!fill) return;
        if (beforePrint) beforePrint();
        std::printf("frame %lld: loading fill %.2f\n", static_cast<long long>(_engine.time().frameCount),
                    fill->GetComponent<engine::Image>()->fillAmount());
    }

private:
    engine::Engine& _engine;
};

std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream in(engine::Files::ReadAllText(path).value_or(""));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    const std::variant<Options, int> parsed = Parse(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    const Options& options = std::get<Options>(parsed);
    if (options.listKinds) {
        engine::Engine engine;
        std::printf("%s", Levels::GameKinds(engine).Listing().c_str());
        return 0;
    }
    const auto scenes = ScenesFor(options.level);
    if (const std::string* error = std::get_if<std::string>(&scenes)) {
        std::fprintf(stderr, "threadworks: %s\n", error->c_str());
        return 2;
    }
    const std::string dataPath =
        options.dataPath.empty() ? engine::Files::DefaultPersistentDataPath() : options.dataPath;
    if (!PrepareDataFolder(dataPath)) return 2;

    engine::EngineSettings settings;
    settings.persistentDataPath = dataPath;
    engine::Engine engine(settings);
    if (auto error = Levels::RegisterAppScenes(engine, std::get<Levels::AppScenes>(scenes))) {
        std::fprintf(stderr, "threadworks: %s\n", error->What().c_str());
        return 2;
    }
    engine::LogCapture log;  // printed in order with the rest below
    std::size_t printedLog = 0;
    auto flushLog = [&] {
        for (; printedLog < log.Lines().size(); ++printedLog) {
            const engine::LogLine& line = log.Lines()[printedLog];
            std::printf("frame %lld: log [%s] %s%s%s\n", static_cast<long long>(engine.time().frameCount),
                        engine::Log::LevelName(line.level), line.message.c_str(), line.context.empty() ? "" : " @ ",
                        line.context.c_str());
        }
    };

    engine.Service<FillPrinter>().beforePrint = flushLog;
    const std::string analyticsPath = engine::AnalyticsLog::FilePath();
    const std::size_t analyticsBefore = Lines(analyticsPath).size();

    std::vector<std::string> states;
    auto stateToken = Managers::GameManager::OnGameStateChange.Subscribe([&](Managers::GameStates state) {
        flushLog();
        states.emplace_back(Managers::GameStateName(state));
        std::printf("frame %lld: state %s\n", static_cast<long long>(engine.time().frameCount),
                    Managers::GameStateName(state));
    });
    const engine::Subscription sceneToken = engine.AddSceneLoadedListener([&](engine::Scene& scene) {
        flushLog();
        std::printf("frame %lld: scene '%s' loaded\n", static_cast<long long>(engine.time().frameCount),
                    scene.name().c_str());
    });

    std::printf("Threadworks headless start-up (data folder %s)\n", engine::Files::PersistentDataPath().c_str());
    engine.LoadScene("Main");
    flushLog();
    bool pressed = false;
    int frame = 0;
    for (; frame < options.frames; ++frame) {
        engine.Step(1.0f / 60.0f);
        flushLog();
        auto* game = Managers::GameManager::Instance.get();
        if (!game) continue;
        if (!pressed && game->GameState() == Managers::GameStates::MENU) {
            const auto* start = engine.Find(Levels::StartButtonName)->GetComponent<engine::Button>();
            pressed = true;
            std::printf("frame %lld: tapping %s\n", static_cast<long long>(engine.time().frameCount),
                        std::string(Levels::StartButtonName).c_str());
            // Where a finger would touch it; the tap lands over the next two frames.
            if (const std::optional<engine::Vector2> point = start->touchPoint())
                engine.input().Tap(*point);
            else
                std::printf("  the button shows nowhere on the screen\n");
            flushLog();
        }
        if (pressed && game->GameState() == Managers::GameStates::GAME) break;
    }
    engine.Quit();
    flushLog();

    const std::vector<std::string> analytics = Lines(analyticsPath);
    std::printf("analytics written to %s:\n", analyticsPath.c_str());
    for (std::size_t i = analyticsBefore; i < analytics.size(); ++i) std::printf("  %s\n", analytics[i].c_str());

    const bool reachedGame = !states.empty() && states.back() == "GAME";
    if (!reachedGame) {
        std::fprintf(stderr, "threadworks: the game did not reach GAME within %d frames\n", options.frames);
        return 1;
    }
    if (const int errors = log.Count(engine::LogLevel::Error); errors > 0) {
        std::fprintf(stderr, "threadworks: reached GAME, but the run logged %d error(s) (see above)\n", errors);
        return 1;
    }
    std::printf("Reached GAME after %d frames, in the scene '%s'\n", frame + 1, engine.activeScene().name().c_str());
    return 0;
}
