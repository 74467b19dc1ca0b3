#pragma once
// Named ints, floats and strings kept across restarts. Writes are visible at once; the file is
// written at save points (Save, and the engine's pause, quit, scene-load and autosave points).

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class KeyValueStore {
public:
    // Reads the file if it exists. A file that cannot be read is reported in one log line, kept
    // aside under another name and the store starts empty.
    explicit KeyValueStore(std::string filePath);

    // A key holds one value of one kind; reading it as another kind gives the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file when something changed since the last save. False when writing failed;
    // the changes stay pending for the next save point.
    bool Save();
    bool HasUnsavedChanges() const { return _dirty; }
    const std::string& path() const { return _path; }
    std::size_t size() const { return _values.size(); }

private:
    using Value = std::variant<int, float, std::string>;
    void Load();
    void Set(std::string_view key, Value value);

    std::string _path;
    std::map<std::string, Value, std::less<>> _values;
    bool _dirty = false;
};

}  // namespace engine
