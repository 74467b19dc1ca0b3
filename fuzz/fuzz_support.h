#pragma once
// What every fuzz target shares: a scratch folder for the files a reader wants on disk, an engine
// on it, the input as text, and how a broken promise is reported.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/engine.h"

namespace fuzz_support {

// A folder of its own for the whole run: THREADWORKS_FUZZ_SCRATCH when set (tools/fuzz makes one
// and removes it after the run), else a new one, in memory where the machine has a tmpfs: the
// readers flush every write to disk, which a real disk makes slow.
inline const std::string& ScratchFolder() {
    static const std::string folder = [] {
        namespace fs = std::filesystem;
        if (const char* given = std::getenv("THREADWORKS_FUZZ_SCRATCH"); given && *given) return std::string(given);
        std::error_code ec;
        const char* tmp = std::getenv("TMPDIR");
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::path(tmp && *tmp ? tmp : "/tmp");
        std::string pattern = (base / "threadworks-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return folder;
}

// One engine on the scratch folder for the whole run, as the app has one.
inline engine::Engine& ScratchEngine() {
    static engine::Engine* running = [] {
        engine::EngineSettings settings;
        settings.persistentDataPath = ScratchFolder();
        return new engine::Engine(settings);
    }();
    return *running;
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A broken promise is a finding: the run stops and the fuzzer keeps the input.
inline void Keep(const std::optional<std::string>& brokenPromise) {
    if (!brokenPromise) return;
    std::fprintf(stderr, "fuzz: broken promise: %s\n", brokenPromise->c_str());
    std::abort();
}

}  // namespace fuzz_support
