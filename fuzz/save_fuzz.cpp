// The unlock save, "/Save.json", as a level's Saver loads it.

#include "fuzz_support.h"
#include "reader_promises.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::Engine* engine = [] {  // one engine for the whole run, as the app has
        engine::EngineSettings settings;
        settings.persistentDataPath = fuzz_support::ScratchFolder();
        return new engine::Engine(settings);
    }();
    fuzz_support::Keep(reader_promises::SaveFile(*engine, fuzz_support::Text(data, size)));
    return 0;
}
