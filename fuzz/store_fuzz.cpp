// The key-value store's file: any text either loads, or is reported in one error line and kept
// aside so the store starts from defaults. What loads saves back to a file that loads again to
// the same values.

#include <string>

#include "fuzz_support.h"
#include "platform/core/files.h"
#include "platform/core/key_value_store.h"
#include "platform/core/log.h"

namespace {

const std::string& StorePath() {
    static const std::string path = fuzz_support::ScratchFolder() + "/prefs.json";
    return path;
}

// Writes the store's file whole, as a save does, whatever changed.
std::string Saved(engine::KeyValueStore& store) {
    store.SetInt("fuzz: forced save", 1);
    store.DeleteKey("fuzz: forced save");
    if (!store.Save()) fuzz_support::Broken("a store that loaded saves");
    return engine::Files::ReadAllText(store.path()).value_or("");
}

void RemoveEverything() {
    engine::Files::Delete(StorePath());
    for (int n = 0; n < 3; ++n)
        engine::Files::Delete(StorePath() + ".corrupt" + (n == 0 ? std::string() : std::to_string(n)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RemoveEverything();
    if (!engine::Files::WriteAllText(StorePath(), fuzz_support::Text(data, size))) std::abort();
    engine::LogCapture log;
    engine::KeyValueStore store(StorePath());
    const int errors = log.Count(engine::LogLevel::Error);
    if (errors > 1) fuzz_support::Broken("a bad file is one error line");
    if (errors == 1) {
        if (store.size() != 0) fuzz_support::Broken("a bad file starts the store from defaults");
        if (engine::Files::Exists(StorePath())) fuzz_support::Broken("a bad file is moved aside");
        RemoveEverything();
        return 0;
    }
    const std::string first = Saved(store);
    engine::KeyValueStore again(StorePath());
    if (log.Count(engine::LogLevel::Error) != 0) fuzz_support::Broken("a saved store loads without an error");
    if (again.size() != store.size()) fuzz_support::Broken("a saved store loads every key");
    if (Saved(again) != first) fuzz_support::Broken("a saved store loads to the same values");
    RemoveEverything();
    return 0;
}
