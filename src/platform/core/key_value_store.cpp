#include "platform/core/key_value_store.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/files.h"
#include "platform/core/log.h"

namespace engine {
namespace {

// On disk: {"ints": {...}, "floats": {...}, "strings": {...}}.
constexpr const char* kInts = "ints";
constexpr const char* kFloats = "floats";
constexpr const char* kStrings = "strings";

std::string AsideName(const std::string& path) {
    std::string aside = path + ".corrupt";
    for (int n = 1; Files::Exists(aside); ++n) aside = path + ".corrupt" + std::to_string(n);
    return aside;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string filePath) : _path(std::move(filePath)) { Load(); }

void KeyValueStore::Load() {
    if (!Files::Exists(_path)) return;
    std::string problem;
    std::map<std::string, Value, std::less<>> loaded;
    if (auto text = Files::ReadAllText(_path); !text) {
        problem = "the file cannot be read";
    } else {
        try {
            auto doc = nlohmann::json::parse(*text);
            if (!doc.is_object()) throw std::runtime_error("the top level is not an object");
            for (auto& [section, entries] : doc.items()) {
                if (section != kInts && section != kFloats && section != kStrings)
                    throw std::runtime_error("unknown section \"" + section + "\"");
                if (!entries.is_object()) throw std::runtime_error("section \"" + section + "\" is not an object");
                for (auto& [key, v] : entries.items()) {
                    const std::string where = "\"" + key + "\" in \"" + section + "\"";
                    if (section == kInts) {
                        if (!v.is_number_integer()) throw std::runtime_error(where + " is not a whole number");
                        auto n = v.get<long long>();
                        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
                            throw std::runtime_error(where + " is out of range");
                        loaded[key] = static_cast<int>(n);
                    } else if (section == kFloats) {
                        if (!v.is_number()) throw std::runtime_error(where + " is not a number");
                        loaded[key] = static_cast<float>(v.get<double>());
                    } else {
                        if (!v.is_string()) throw std::runtime_error(where + " is not a string");
                        loaded[key] = v.get<std::string>();
                    }
                }
            }
        } catch (const std::exception& e) {
            problem = e.what();
        }
    }
    if (problem.empty()) {
        _values = std::move(loaded);
        return;
    }
    const std::string aside = AsideName(_path);
    const bool moved = Files::Move(_path, aside);
    Log::Error("Key-value store " + _path + " is corrupt (" + problem + "); " +
               (moved ? "kept it as " + aside : std::string("could not move it aside")) + " and starting from defaults");
}

int KeyValueStore::GetInt(std::string_view key, int def) const {
    auto it = _values.find(key);
    if (it == _values.end()) return def;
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
        Log::Warning("Key-value store: refused to store a non-finite number under \"" + std::string(key) + "\"");
        return;
    }
    Set(key, value);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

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
    nlohmann::json doc = {{kInts, nlohmann::json::object()}, {kFloats, nlohmann::json::object()},
                          {kStrings, nlohmann::json::object()}};
    for (const auto& [key, value] : _values) {
        if (const int* i = std::get_if<int>(&value)) doc[kInts][key] = *i;
        else if (const float* f = std::get_if<float>(&value)) doc[kFloats][key] = *f;
        else doc[kStrings][key] = std::get<std::string>(value);
    }
    const std::string folder = std::filesystem::path(_path).parent_path().string();
    if (!folder.empty() && !Files::CreateDirectory(folder)) {
        Log::Error("Key-value store: cannot create the folder " + folder);
        return false;
    }
    if (!Files::WriteAllText(_path, doc.dump(2) + "\n")) return false;
    _dirty = false;
    return true;
}

}  // namespace engine
