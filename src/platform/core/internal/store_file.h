#pragma once
// The key-value store's file: {"ints": {...}, "floats": {...}, "strings": {...}}, written as JSON.
// Reading refuses a value that the store could never hold (a whole number beyond 32 bits, a
// number beyond the float range) key by key; anything else that is wrong makes the file corrupt.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::store_file {

using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

struct ReadResult {
    Values values;
    // Why the file as a whole cannot be used, one readable line; nothing when it can.
    std::optional<std::string> corrupt;
    // One line for each value left out, naming its key and section.
    std::vector<std::string> refused;
};

ReadResult Read(std::string_view text);
// Every value the store can hold reads back unchanged. The text is the JSON library's own at an
// indent of two, byte for byte: sections and keys in order, floats in its shortest form.
std::string Write(const Values& values);
// The same into `text`, replacing what it held: a kept buffer makes no allocation once it is large
// enough.
void Write(const Values& values, std::string& text);

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong forms, no surrogates,
// nothing above U+10FFFF.
bool IsUtf8(std::string_view text);
// The text as one line of valid UTF-8 for a message: control characters written as \n, \t or
// \u00XX, bytes that are not UTF-8 as \xNN.
std::string Printable(std::string_view text);

}  // namespace engine::store_file
