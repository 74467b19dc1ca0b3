// The development test-scene setting, "EditorConfig.json": any text reads as a setting or as
// none with one error line; only the raw read may raise, and then a std::runtime_error naming
// the file.

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "foundation/data/data_stores.h"
#include "fuzz_support.h"
#include "platform/core/log.h"

using Utilities::Data::EditorConfigManager;

namespace {

// The setting's file, relative to the working directory as the game reads it.
const std::string& ConfigFile() {
    static const std::string path = [] {
        std::filesystem::current_path(fuzz_support::ScratchFolder());
        const std::string folder = std::string(Utilities::Data::ResourceDataStore::DataDirectory) +
                                   std::string(Utilities::Data::JsonDataStore::DataDirectory);
        std::filesystem::create_directories(folder);
        return folder + std::string(EditorConfigManager::ConfigFileName);
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = ConfigFile();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
    engine::LogCapture log;
    try {
        (void)EditorConfigManager::GetConfig();
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()).find(path) == std::string::npos) fuzz_support::Broken("the error names the file");
    }
    const int errorsBefore = log.Count(engine::LogLevel::Error);
    const auto [name, scenePath] = EditorConfigManager::GetTestScene();
    const int errors = log.Count(engine::LogLevel::Error) - errorsBefore;
    if (errors > 1) fuzz_support::Broken("a bad setting is one error line");
    if (errors == 1 && !(name.empty() && scenePath.empty())) fuzz_support::Broken("a bad setting reads as none");
    return 0;
}
