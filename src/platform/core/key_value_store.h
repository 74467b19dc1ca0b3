#pragma once
// Named ints, floats and strings kept across restarts. Writes are visible at once; the file is
// written at save points (Save, and the engine's pause, quit, scene-load and autosave points).

#include <string>
#include <string_view>

#include "platform/core/internal/store_file.h"

namespace engine {

class KeyValueStore {
public:
    // Reads the file if it exists. A file that cannot be read is reported in one log line, kept
    // aside under another name and the store starts empty. A value no key could hold (a whole
    // number beyond 32 bits, a number beyond the float range) is left out with a warning naming
    // its key, which then reads its default. Anything but a plain file at the path (a folder, a
    // pipe, a link) is reported and left alone: the store starts empty and does not save over it.
    // Temporary files that saves killed before their rename left beside the file are removed.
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
    // the changes stay pending for the next save point. A failure is logged once, in one line;
    // further failures stay quiet until a save succeeds again.
    bool Save();
    bool HasUnsavedChanges() const { return _dirty; }
    const std::string& path() const { return _path; }
    std::size_t size() const { return _values.size(); }

private:
    using Value = store_file::Value;
    void Load();
    void Set(std::string_view key, Value value);
    // Logs the first of a run of failed saves.
    bool SaveFailed(const std::string& reason);

    std::string _path;
    std::string _folder;  // the file's folder, made again at a save when it went away
    store_file::Values _values;
    std::string _text;  // the last text written, kept so that a save makes no allocation
    bool _dirty = false;
    bool _saveFailureLogged = false;
};

}  // namespace engine
