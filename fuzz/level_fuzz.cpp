// Level files from disk, checked against the game's kinds.

#include "fuzz_support.h"
#include "reader_promises.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::Keep(reader_promises::LevelText(fuzz_support::ScratchEngine(), fuzz_support::Text(data, size)));
    return 0;
}
