// The development test-scene setting, "EditorConfig.json", read relative to the working
// directory as the game reads it: the run works in its scratch folder.

#include <filesystem>

#include "fuzz_support.h"
#include "reader_promises.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool inScratch = [] {
        std::filesystem::current_path(fuzz_support::ScratchFolder());
        return true;
    }();
    (void)inScratch;
    fuzz_support::Keep(reader_promises::EditorConfigText(fuzz_support::Text(data, size)));
    return 0;
}
