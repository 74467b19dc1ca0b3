// Every input that once broke a reader of outside data, kept in fuzz_inputs/READER/, and texts
// too large for the fuzzer to reach, fed to the reader again.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/core/files.h"
#include "reader_promises.h"

namespace fs = std::filesystem;

namespace {

using Promise = std::optional<std::string>;

class KeptFuzzInputsTest : public testing_support::EngineTest {
protected:
    // Runs the check with the working directory in a folder of its own, as the game reads its
    // development data relative to it.
    Promise InScratchFolder(const std::function<Promise()>& check) {
        const testing_support::TempFolder folder;
        const fs::path before = fs::current_path();
        fs::current_path(folder.path());
        Promise broken = check();
        fs::current_path(before);
        return broken;
    }
    // The readers by the name of their input folder.
    Promise Read(const std::string& reader, const std::string& text) {
        if (reader == "level") return reader_promises::LevelText(Engine(), text);
        if (reader == "save") return reader_promises::SaveFile(Engine(), text);
        if (reader == "store") {
            const testing_support::TempFolder folder;
            return reader_promises::StoreFile(folder.path(), text);
        }
        return InScratchFolder([&] { return reader_promises::EditorConfigText(text); });
    }
};

TEST_F(KeptFuzzInputsTest, EveryKeptInputIsReadOrRefusedAsItsReaderPromises) {
    int inputs = 0;
    for (const std::string reader : {"level", "store", "save", "editor_config"}) {
        const fs::path folder = fs::path(FUZZ_INPUTS_DIR) / reader;
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::optional<std::string> text = engine::Files::ReadAllText(entry.path().string());
            ASSERT_TRUE(text) << entry.path();
            const Promise broken = Read(reader, *text);
            EXPECT_FALSE(broken) << entry.path() << ": " << *broken;
            ++inputs;
        }
    }
    EXPECT_GT(inputs, 0) << "the kept inputs are in " << FUZZ_INPUTS_DIR;
}

TEST_F(KeptFuzzInputsTest, TextNestedTooDeepForAStackIsReadOrRefusedAsItsReaderPromises) {
    // Far beyond the fuzzer's input sizes: a value nested this deep overflowed the stack when a
    // message showed it.
    constexpr std::size_t kDepth = 200000;
    const std::string deep = std::string(kDepth, '[') + std::string(kDepth, ']');
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"level", R"({"objects": [{"kind": "Camera", "name": "A", "position": )" + deep + "}]}"},
        {"level", R"({"description": )" + deep + "}"},
        {"store", R"({"strings": {"A": )" + deep + "}}"},
        {"save", R"({"SavedObjectStatus": )" + deep + "}"},
        {"editor_config", R"({"TestSceneName": )" + deep + "}"},
    };
    for (const auto& [reader, text] : cases) {
        const Promise broken = Read(reader, text);
        EXPECT_FALSE(broken) << reader << ": " << *broken;
    }
}

}  // namespace
