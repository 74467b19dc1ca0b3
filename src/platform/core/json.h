#pragma once
// JSON for plain records, through nlohmann-json's to_json/from_json (for a record, declare
// NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT or write the two functions).

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine::Json {

template <class T>
std::string ToJson(const T& record, bool pretty = false) {
    return nlohmann::json(record).dump(pretty ? 2 : -1);
}

// The record, or empty with the reason in `error` when the text is not valid JSON of that shape.
template <class T>
std::optional<T> FromJson(std::string_view text, std::string* error = nullptr) {
    try {
        return nlohmann::json::parse(text).get<T>();
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace engine::Json
