// Level files from disk: any text is either a level that passed both checks or one message that
// names the file, and checking a level leaves no object behind.

#include <set>
#include <string>

#include "fuzz_support.h"
#include "levels/app_scenes.h"
#include "platform/core/engine.h"
#include "platform/level/level.h"

namespace {

struct LevelWorld {
    engine::Engine engine;
    std::set<std::string> sceneNames;

    LevelWorld() : engine(Settings()) {
        Levels::GameKinds(engine);
        for (const auto& level : Levels::BuiltInLevels()) sceneNames.insert(level.name);
    }
    static engine::EngineSettings Settings() {
        engine::EngineSettings settings;
        settings.persistentDataPath = fuzz_support::ScratchFolder();
        return settings;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static LevelWorld* world = new LevelWorld();  // one engine for the whole run, as the app has
    engine::LogCapture quiet;
    const engine::level::LevelSource source{"Fuzzed", "fuzzed.json", std::string(fuzz_support::Text(data, size))};
    const engine::level::LevelResult result = engine::level::Load(world->engine, source, &world->sceneNames);
    if (result.level.has_value() == result.error.has_value()) fuzz_support::Broken("a level or an error, not both");
    if (result.error && (result.error->file != "fuzzed.json" || result.error->message.empty()))
        fuzz_support::Broken("the message names the file and what is wrong");
    if (world->engine.ObjectCount() != 0) fuzz_support::Broken("checking a level leaves no object behind");
    return 0;
}
