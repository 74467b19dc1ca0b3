/*
 * Gives each test an engine on a private data folder that outlives it. A restart ends the old
 * engine before building the next over the files left behind; a simulated kill does the same but
 * puts a snapshot of those files back in between.
 */
#include "engine_fixture.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>

namespace testing_support {

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    // The process id separates test programs running at once, the counter separates folders within
    // one: process 4711 starts with threadworks-test-4711-0.
    auto base = std::filesystem::temp_directory_path() /
                ("threadworks-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    _path = base.string();
}

TempFolder::~TempFolder() {
    // With an error code, a failed removal does not throw out of the destructor, which would end
    // the program.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

EngineTest::EngineTest() {
    _settings.persistentDataPath = _folder.path();
    _engine = std::make_unique<engine::Engine>(_settings);
}

EngineTest::~EngineTest() { _engine.reset(); }

void EngineTest::TearDown() { _engine.reset(); }

void EngineTest::RestartEngine() {
    // Assignment alone would build the new engine while the old one was still alive, before its
    // shutdown writes.
    _engine.reset();
    _settings.persistentDataPath = _folder.path();
    _engine = std::make_unique<engine::Engine>(_settings);
}

EngineTest::DiskImage EngineTest::Disk() const {
    DiskImage image;
    for (const auto& entry : std::filesystem::directory_iterator(DataPath()))
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            image[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    return image;
}

void EngineTest::RestartFrom(const DiskImage& image) {
    _engine.reset();  // what the quit writes is thrown away below, as a kill would never write it
    for (const auto& entry : std::filesystem::directory_iterator(DataPath()))
        if (entry.is_regular_file()) std::filesystem::remove(entry.path());
    for (const auto& [name, text] : image) std::ofstream(DataPath() + "/" + name, std::ios::binary) << text;
    _settings.persistentDataPath = _folder.path();
    _engine = std::make_unique<engine::Engine>(_settings);
}

}  // namespace testing_support
