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

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong forms, no surrogates,
// nothing above U+10FFFF. The file is JSON, which cannot hold anything else.
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (b >= 0xC2 && b <= 0xDF)
            len = 2;
        else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        if (i + len > text.size()) return false;
        for (std::size_t k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) return false;
        }
        i += len;
    }
    return true;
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
               (moved ? "kept it as " + aside : std::string("could not move it aside")) +
               " and starting from defaults");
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
    if (!IsUtf8(key)) {
        Log::Warning("Key-value store: refused a key that is not valid UTF-8 text (\"" + std::string(key) + "\")");
        return;
    }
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

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    if (!IsUtf8(value)) {
        Log::Warning("Key-value store: refused to store text that is not valid UTF-8 under \"" + std::string(key) +
                     "\"");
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
    nlohmann::json doc = {
        {kInts, nlohmann::json::object()}, {kFloats, nlohmann::json::object()}, {kStrings, nlohmann::json::object()}};
    for (const auto& [key, value] : _values) {
        if (const int* i = std::get_if<int>(&value))
            doc[kInts][key] = *i;
        else if (const float* f = std::get_if<float>(&value))
            doc[kFloats][key] = *f;
        else
            doc[kStrings][key] = std::get<std::string>(value);
    }
    const std::string folder = std::filesystem::path(_path).parent_path().string();
    if (!folder.empty() && !Files::CreateDirectory(folder)) {
        Log::Error("Key-value store: cannot create the folder " + folder);
        return false;
    }
    std::string text;
    try {
        text = doc.dump(2) + "\n";
    } catch (const nlohmann::json::exception& e) {
        Log::Error("Key-value store: cannot write " + _path + " (" + e.what() + ")");
        return false;
    }
    if (!Files::WriteAllText(_path, text)) return false;
    _dirty = false;
    return true;
}

}  // namespace engine
