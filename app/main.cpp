// Headless run of the app's start-up: the first scene with the persistent managers, the loading
// scene with its rising fill, the level and its menu, the start button tapped, and play after
// the publisher's interstitial. Prints what happened and the analytics lines written.
//
//     threadworks [--frames N] [--data DIR]
//
// Exits with 0 once the game is in GAME; 1 when GAME is not reached within the frames or the run
// logged an error; 2 for a bad argument or a data folder that cannot be used.

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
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
    bool help = false;
};

constexpr const char* kUsage = "usage: threadworks [--frames N] [--data DIR]";

// One line naming what is wrong, then the usage.
std::nullopt_t Refuse(const std::string& message) {
    std::fprintf(stderr, "threadworks: %s\n%s\n", message.c_str(), kUsage);
    return std::nullopt;
}

// The options, or empty after printing what is wrong.
std::optional<Options> Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg != "--frames" && arg != "--data") return Refuse("unknown argument '" + std::string(arg) + "'");
        if (i + 1 >= argc) return Refuse(std::string(arg) + " needs a value");
        const std::string_view value = argv[++i];
        if (arg == "--data") {
            if (value.empty()) return Refuse("--data needs a folder, not an empty text");
            options.dataPath = value;
            continue;
        }
        int frames = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), frames);
        if (error != std::errc() || end != value.data() + value.size() || frames < 1 || frames > 1000000)
            return Refuse("--frames takes a whole number from 1 to 1000000, not '" + std::string(value) + "'");
        options.frames = frames;
    }
    return options;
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
    explicit FillPrinter(engine::Engine& engine) : _engine(engine) {}
    int Order() const override { return 1000; }
    std::function<void()> beforePrint;  // keeps earlier output in order
    void LateUpdate() override {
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
    const std::optional<Options> options = Parse(argc, argv);
    if (!options) return 2;
    if (options->help) {
        std::printf("%s\n", kUsage);
        return 0;
    }
    const std::string dataPath =
        options->dataPath.empty() ? engine::Files::DefaultPersistentDataPath() : options->dataPath;
    if (!PrepareDataFolder(dataPath)) return 2;

    engine::EngineSettings settings;
    settings.persistentDataPath = dataPath;
    engine::Engine engine(settings);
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

    Levels::RegisterAppScenes(engine);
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
    engine.AddSceneLoadedListener([&](engine::Scene& scene) {
        flushLog();
        std::printf("frame %lld: scene '%s' loaded\n", static_cast<long long>(engine.time().frameCount),
                    scene.name().c_str());
    });

    std::printf("Threadworks headless start-up (data folder %s)\n", engine::Files::PersistentDataPath().c_str());
    engine.LoadScene("Main");
    flushLog();
    bool pressed = false;
    int frame = 0;
    for (; frame < options->frames; ++frame) {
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
        std::fprintf(stderr, "threadworks: the game did not reach GAME within %d frames\n", options->frames);
        return 1;
    }
    if (const int errors = log.Count(engine::LogLevel::Error); errors > 0) {
        std::fprintf(stderr, "threadworks: reached GAME, but the run logged %d error(s) (see above)\n", errors);
        return 1;
    }
    std::printf("Reached GAME after %d frames, in the scene '%s'\n", frame + 1, engine.activeScene().name().c_str());
    return 0;
}
