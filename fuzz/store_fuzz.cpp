// The key-value store's file.

#include "fuzz_support.h"
#include "reader_promises.h"

// Checks that each input, taken as a store file, loads, saves and reloads as promised.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::Keep(reader_promises::StoreFile(fuzz_support::ScratchFolder(), fuzz_support::Text(data, size)));
    return 0;
}
