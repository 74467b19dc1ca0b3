#include "engine_fixture.h"

#include <unistd.h>

#include <atomic>

namespace testing_support {

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path() /
                ("threadworks-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    _path = base.string();
}

TempFolder::~TempFolder() {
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
    _engine.reset();
    _settings.persistentDataPath = _folder.path();
    _engine = std::make_unique<engine::Engine>(_settings);
}

}  // namespace testing_support
