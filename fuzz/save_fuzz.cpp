// The unlock save, "/Save.json", as a level's Saver loads it.

#include "fuzz_support.h"
#include "reader_promises.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::Keep(reader_promises::SaveFile(fuzz_support::ScratchEngine(), fuzz_support::Text(data, size)));
    return 0;
}
