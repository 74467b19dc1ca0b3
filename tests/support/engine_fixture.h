#pragma once
// A fresh engine per test, on a data folder of its own that is removed afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/core/engine.h"

namespace testing_support {

// A unique empty folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;
    // Ends the engine before the test's own members go, so that hooks run at shutdown can still
    // reach them.
    void TearDown() override;

    engine::Engine& Engine() { return *_engine; }
    // Ends the engine (as a quit would) and starts a new one on the same data folder.
    void RestartEngine();
    // Settings for the next engine; takes effect on RestartEngine.
    engine::EngineSettings& NextSettings() { return _settings; }
    const std::string& DataPath() const { return _folder.path(); }
    // The data folder's files by name, as a kill at this moment would leave them.
    using DiskImage = std::map<std::string, std::string>;
    DiskImage Disk() const;
    // Ends this engine and starts a new one on the files of `image`, as after a kill.
    void RestartFrom(const DiskImage& image);
    // Frames of one sixtieth of a second.
    void Frames(int n) { _engine->Run(n, 1.0f / 60.0f); }

private:
    TempFolder _folder;
    engine::EngineSettings _settings;
    std::unique_ptr<engine::Engine> _engine;
};

}  // namespace testing_support
