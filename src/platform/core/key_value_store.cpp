/*
 * Keeps named values in memory and mirrors them to one JSON file through store_file. The
 * constructor loads the file once; after that getters and setters work on the map without file
 * access, and a change sets _dirty, without which Save writes nothing. Setters refuse what could
 * not be read back from the file, such as text that is not UTF-8 or a non-finite float. Load and
 * Save share _saveFailureLogged so that one lasting problem gives one error line.
 */
#include "platform/core/key_value_store.h"

#include <cmath>
#include <filesystem>

#include "platform/core/files.h"
#include "platform/core/log.h"

namespace engine {
namespace {

// Picks the first free name so that a file kept earlier is not overwritten: with a.corrupt and
// a.corrupt1 present, n reaches 2 and a.corrupt2 is returned.
std::string AsideName(const std::string& path) {
    std::string aside = path + ".corrupt";
    for (int n = 1; Files::Exists(aside); ++n) aside = path + ".corrupt" + std::to_string(n);
    return aside;
}

}  // namespace

// _folder is built from _path because filePath has been moved from by then; this relies on _path
// being declared before _folder.
KeyValueStore::KeyValueStore(std::string filePath)
    : _path(std::move(filePath)), _folder(std::filesystem::path(_path).parent_path().string()) {
    Load();
}

void KeyValueStore::Load() {
    if (auto other = Files::NonFileAt(_path)) {
        Log::Error("Key-value store " + _path + " is " + *other +
                   ", not a file; starting from defaults and saving nothing until it is moved away");
        // The error above already told of the problem, so SaveFailed stays quiet until a save
        // succeeds.
        _saveFailureLogged = true;
        return;
    }
    // What a write killed before its rename left must not pile up, start after start.
    Files::RemoveStaleTemporaries(_path);
    if (!Files::Exists(_path)) return;
    const auto text = Files::ReadAllText(_path);
    store_file::ReadResult read;
    if (text)
        read = store_file::Read(*text);
    else
        read.corrupt = "the file cannot be read";
    if (!read.corrupt) {
        _values = std::move(read.values);
        // _dirty stays false here, so a refused number remains in the file until some later change
        // makes Save rewrite it.
        for (const std::string& refused : read.refused)
            Log::Warning("Key-value store " + _path + ": " + refused + "; the key reads its default");
        return;
    }
    const std::string aside = AsideName(_path);
    const bool moved = Files::Move(_path, aside);
    Log::Error("Key-value store " + _path + " is corrupt (" + *read.corrupt + "); " +
               (moved ? "kept it as " + aside : std::string("could not move it aside")) +
               " and starting from defaults");
}

int KeyValueStore::GetInt(std::string_view key, int def) const {
    auto it = _values.find(key);
    if (it == _values.end()) return def;
    // get_if gives null when the key holds another kind, so a stored float 2 read here returns
    // def; nothing is converted.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

float KeyValueStore::GetFloat(std::string_view key, float def) const {
    auto it = _values.find(key);
    if (it == _values.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view def) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::string(def);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(def);
}

void KeyValueStore::Set(std::string_view key, Value value) {
    if (!store_file::IsUtf8(key)) {
        Log::Warning("Key-value store: refused a key that is not valid UTF-8 text (\"" + store_file::Printable(key) +
                     "\")");
        return;
    }
    // The comparison below covers kind as well as value: int 1 over int 1 changes nothing and
    // causes no write, while int 1 over float 1 replaces both the value and its kind.
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), std::move(value));
    } else if (it->second == value) {
        return;
    } else {
        it->second = std::move(value);
    }
    _dirty = true;
}

void KeyValueStore::SetInt(std::string_view key, int value) { Set(key, value); }

void KeyValueStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Warning("Key-value store: refused to store a non-finite number under \"" + store_file::Printable(key) +
                     "\"");
        return;
    }
    Set(key, value);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    if (!store_file::IsUtf8(value)) {
        Log::Warning("Key-value store: refused to store text that is not valid UTF-8 under \"" +
                     store_file::Printable(key) + "\"");
        return;
    }
    Set(key, std::string(value));
}

bool KeyValueStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) return;
    _values.erase(it);
    _dirty = true;
}

void KeyValueStore::DeleteAll() {
    if (_values.empty()) return;
    _values.clear();
    _dirty = true;
}

bool KeyValueStore::Save() {
    if (!_dirty) return true;
    if (auto other = Files::NonFileAt(_path)) return SaveFailed(*other + " is in the way");
    // _folder is empty when the path names no folder, and then there is nothing to create.
    if (!_folder.empty() && !Files::DirectoryExists(_folder) && !Files::CreateDirectory(_folder))
        return SaveFailed("cannot create the folder " + _folder);
    store_file::Write(_values, _text);
    if (auto problem = Files::ReplaceFile(_path, _text)) return SaveFailed(*problem);
    // Cleared only once the file has been replaced, so each failed return above leaves the changes
    // pending and the next Save tries again.
    _dirty = false;
    _saveFailureLogged = false;
    return true;
}

bool KeyValueStore::SaveFailed(const std::string& reason) {
    if (!_saveFailureLogged)
        Log::Error("Key-value store: could not save " + _path + " (" + reason +
                   "); the changes are kept for the next save");
    _saveFailureLogged = true;
    return false;
}

}  // namespace engine
