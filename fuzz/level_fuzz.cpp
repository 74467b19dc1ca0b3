// Level files from disk, checked against the game's kinds.

#include "fuzz_support.h"
#include "reader_promises.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::Engine* engine = [] {  // one engine for the whole run, as the app has
        engine::EngineSettings settings;
        settings.persistentDataPath = fuzz_support::ScratchFolder();
        return new engine::Engine(settings);
    }();
    fuzz_support::Keep(reader_promises::LevelText(*engine, fuzz_support::Text(data, size)));
    return 0;
}
