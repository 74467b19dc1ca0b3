#pragma once
// Text and JSON files under the development data folder, relative to the working directory.
// Where the folder does not exist (an installed build), reading finds nothing.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/json.h"
#include "platform/core/log.h"

namespace Utilities::Data {

// The message for a file name that climbs out of its folder.
std::string LeavesFolderMessage(std::string_view name, std::string_view folder);

class ResourceDataStore {
public:
    static constexpr std::string_view DataDirectory = "Assets/Resources/Data/";

    // DataDirectory joined with filePath; a rooted filePath replaces the folder. A relative path
    // that climbs out of the folder ("../x") is refused: the result is empty.
    static std::string GetFilePath(std::string_view filePath);
    // Replaces the file, making missing folders. Throws std::runtime_error naming the file when it
    // cannot be written, and std::invalid_argument for a path that leaves the folder.
    static void StoreData(std::string_view filePath, std::string_view data);
    // The whole text; empty for a missing or empty file (or a refused path, with an error line).
    static std::optional<std::string> GetData(std::string_view filePath);
    static bool Exists(std::string_view file);
    static std::string GetDataDirectory(std::string_view filePath);
};

class JsonDataStore {
public:
    static constexpr std::string_view DataDirectory = "JsonData/";

    // "JsonData/" + fileName, with ".json" appended unless already there; relative to
    // ResourceDataStore's folder. A name that climbs out of "JsonData/" is refused: the result is empty.
    static std::string GetFilePath(std::string_view fileName);

    // Throws as ResourceDataStore::StoreData does, also for a refused name.
    template <class T>
    static void StoreData(std::string_view fileName, const T& data) {
        const std::string relative = GetFilePath(fileName);
        if (relative.empty()) throw std::invalid_argument(LeavesFolderMessage(fileName, DataDirectory));
        ResourceDataStore::StoreData(relative, engine::Json::ToJson(data));
    }

    // The record, or empty when there is no file or it is empty. Text that is not valid JSON for
    // the record throws std::runtime_error naming the file; members missing from the text keep
    // their defaults. A refused name reads as empty, with an error line.
    template <class T>
    static std::optional<T> GetData(std::string_view fileName) {
        const std::string relative = GetFilePath(fileName);
        if (relative.empty()) {
            engine::Log::Error(LeavesFolderMessage(fileName, DataDirectory) + "; not read");
            return std::nullopt;
        }
        auto text = ResourceDataStore::GetData(relative);
        if (!text) return std::nullopt;
        std::string error;
        auto record = engine::Json::FromJson<T>(*text, &error);
        if (!record) throw std::runtime_error(ResourceDataStore::GetFilePath(relative) + " is not valid: " + error);
        return record;
    }

    static bool Exists(std::string_view file) {
        const std::string relative = GetFilePath(file);
        return !relative.empty() && ResourceDataStore::Exists(relative);
    }
    // Empty for a refused name.
    static std::string GetDataDirectory(std::string_view fileName) {
        const std::string relative = GetFilePath(fileName);
        return relative.empty() ? std::string() : ResourceDataStore::GetDataDirectory(relative);
    }
};

struct EditorConfigData {
    std::string TestSceneName;
    std::string TestScenePath;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(EditorConfigData, TestSceneName, TestScenePath)

class EditorConfigManager {
public:
    static constexpr std::string_view ConfigFileName = "EditorConfig.json";

    // Throws std::runtime_error naming the file when it is not valid JSON.
    static std::optional<EditorConfigData> GetConfig();
    static void SetConfig(const EditorConfigData& data);
    // SetTestScene, GetTestScene and ClearTestScene report a configuration that is not valid JSON
    // with an error line and take it as empty; setting and clearing then write a good file over it.
    static void SetTestScene(std::string_view sceneName, std::string_view scenePath);
    // (name, path), both empty when there is no configuration.
    static std::pair<std::string, std::string> GetTestScene();
    static void ClearTestScene();
};

}  // namespace Utilities::Data
