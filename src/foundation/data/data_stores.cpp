/*
 * Reads and writes development data files and refuses relative names that climb out of their
 * folder. JsonDataStore turns a name into a path below its own subfolder, ResourceDataStore joins
 * that to the data folder and does the file work, and EditorConfigManager keeps one record on top
 * of both. An empty path marks a refused name between these layers: storing turns it into an
 * exception, reading into an error line and no value.
 */
#include "foundation/data/data_stores.h"

#include <filesystem>

#include "platform/core/files.h"

namespace fs = std::filesystem;

namespace Utilities::Data {
namespace {

// A relative path whose normal form starts by climbing out of its folder.
bool LeavesFolder(std::string_view relative) {
    // An empty path and a rooted one are not relative to the folder, so neither counts as climbing
    // out of it.
    if (relative.empty() || relative.front() == '/') return false;
    // Normalising first settles the inner steps: "a/../b" becomes "b" and passes, while
    // "a/../../b" becomes "../b" and is refused. Whole path elements are compared, so a file named
    // "..x" passes.
    fs::path normal = fs::path(relative).lexically_normal();
    return !normal.empty() && *normal.begin() == "..";
}

}  // namespace

std::string LeavesFolderMessage(std::string_view name, std::string_view folder) {
    return "Data file \"" + std::string(name) + "\" leaves " + std::string(folder);
}

std::string ResourceDataStore::GetFilePath(std::string_view filePath) {
    if (LeavesFolder(filePath)) return {};
    return engine::Files::Combine(DataDirectory, filePath);
}

void ResourceDataStore::StoreData(std::string_view filePath, std::string_view data) {
    const std::string full = GetFilePath(filePath);
    if (full.empty()) throw std::invalid_argument(LeavesFolderMessage(filePath, DataDirectory));
    if (!engine::Files::CreateDirectory(std::string(DataDirectory)))
        throw std::runtime_error("Cannot create the folder " + std::string(DataDirectory));
    // The name may bring folders of its own: "JsonData/EditorConfig.json" also needs "JsonData"
    // below the data folder.
    const std::string folder = GetDataDirectory(filePath);
    if (!folder.empty() && !engine::Files::CreateDirectory(folder))
        throw std::runtime_error("Cannot create the folder " + folder);
    if (!engine::Files::WriteAllText(full, data)) throw std::runtime_error("Cannot write " + full);
}

std::optional<std::string> ResourceDataStore::GetData(std::string_view filePath) {
    const std::string full = GetFilePath(filePath);
    if (full.empty()) {
        engine::Log::Error(LeavesFolderMessage(filePath, DataDirectory) + "; not read");
        return std::nullopt;
    }
    if (!engine::Files::Exists(full)) return std::nullopt;
    auto text = engine::Files::ReadAllText(full);
    // A failed read and an empty file give the same answer, so empty text never reaches the JSON
    // parser as an error.
    if (!text || text->empty()) return std::nullopt;
    return text;
}

bool ResourceDataStore::Exists(std::string_view file) {
    const std::string full = GetFilePath(file);
    return !full.empty() && engine::Files::Exists(full);
}

std::string ResourceDataStore::GetDataDirectory(std::string_view filePath) {
    const std::string full = GetFilePath(filePath);
    return full.empty() ? std::string() : fs::path(full).parent_path().string();
}

std::string JsonDataStore::GetFilePath(std::string_view fileName) {
    if (LeavesFolder(fileName)) return {};
    std::string path = engine::Files::Combine(DataDirectory, fileName);
    // The test is case-sensitive: "a.json" stays as it is, "a" becomes "a.json" and "a.JSON"
    // becomes "a.JSON.json".
    if (!path.ends_with(".json")) path += ".json";
    return path;
}

namespace {
// A broken file is reported and read as no setting, so that setting or clearing the test scene
// repairs it.
EditorConfigData ConfigOrEmpty() {
    // A missing file is no exception; it arrives as an empty optional and becomes the default
    // record without an error line.
    try {
        return EditorConfigManager::GetConfig().value_or(EditorConfigData{});
    } catch (const std::runtime_error& e) {
        engine::Log::Error(std::string(e.what()) + "; the test-scene setting reads as empty");
        return {};
    }
}
}  // namespace

std::optional<EditorConfigData> EditorConfigManager::GetConfig() {
    return JsonDataStore::GetData<EditorConfigData>(ConfigFileName);
}

void EditorConfigManager::SetConfig(const EditorConfigData& data) { JsonDataStore::StoreData(ConfigFileName, data); }

void EditorConfigManager::SetTestScene(std::string_view sceneName, std::string_view scenePath) {
    engine::Log::Info("Setting test scene to " + std::string(sceneName));
    // Starting from the stored record keeps any field later added to it when the test scene
    // changes.
    EditorConfigData config = ConfigOrEmpty();
    config.TestSceneName = sceneName;
    config.TestScenePath = scenePath;
    SetConfig(config);
}

std::pair<std::string, std::string> EditorConfigManager::GetTestScene() {
    EditorConfigData config = ConfigOrEmpty();
    return {std::move(config.TestSceneName), std::move(config.TestScenePath)};
}

void EditorConfigManager::ClearTestScene() {
    EditorConfigData config = ConfigOrEmpty();
    // The file stays, holding two empty strings, which GetTestScene reports just as it does a
    // missing file.
    config.TestSceneName.clear();
    config.TestScenePath.clear();
    SetConfig(config);
}

}  // namespace Utilities::Data
