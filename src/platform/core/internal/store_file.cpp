#include "platform/core/internal/store_file.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine::store_file {
namespace {

constexpr const char* kInts = "ints";
constexpr const char* kFloats = "floats";
constexpr const char* kStrings = "strings";

// Numbers are read as long double, so that a value beyond a double (1e400) is still a number
// that can be refused on its own instead of a file that cannot be read.
using WideJson =
    nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, long double>;

// The length in bytes of the UTF-8 sequence starting text[i], or 0 when none starts there.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) return 1;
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
        return 0;
    }
    if (i + len > text.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) return 0;
    }
    return len;
}

std::string Hex(unsigned value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out(static_cast<std::size_t>(digits), '0');
    for (int d = digits - 1; d >= 0; --d, value >>= 4) out[static_cast<std::size_t>(d)] = kDigits[value & 0xF];
    return out;
}

// "line 3, column 7" for the 1-based byte position of a parse error; columns count characters.
std::string LineAndColumn(std::string_view text, std::size_t position) {
    const std::size_t at = std::min(position == 0 ? 0 : position - 1, text.size());
    const std::string_view before = text.substr(0, at);
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i] == '\n') ++line, lineStart = i + 1;
    std::size_t column = 1;
    for (std::size_t i = lineStart; i < at; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's own description without its position prefix and without the bytes it last read.
std::string Describe(const std::string& what) {
    std::string text = what;
    if (auto column = text.find(", column "); column != std::string::npos)
        if (auto colon = text.find(": ", column); colon != std::string::npos) text.erase(0, colon + 2);
    if (auto lastRead = text.find("; last read: '"); lastRead != std::string::npos) {
        const auto expected = text.rfind("'; expected ");
        const std::size_t end = expected != std::string::npos && expected > lastRead ? expected + 1 : text.size();
        text.erase(lastRead, end - lastRead);
    }
    if (text.rfind("[json.exception.", 0) == 0)
        if (auto close = text.find("] "); close != std::string::npos) text.erase(0, close + 2);
    return text;
}

// Builds the values while the parser walks the text. Depth 0 is outside everything, 1 inside the
// top object (section names), 2 inside a section (keys and their values).
class Reader : public nlohmann::json_sax<WideJson> {
public:
    explicit Reader(std::string_view text) : _text(text) {}
    ReadResult result;

    bool null() override { return Scalar("null"); }
    bool boolean(bool) override { return Scalar("true or false"); }
    bool number_integer(number_integer_t v) override { return Number(static_cast<long double>(v), std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) override {
        return Number(static_cast<long double>(v), std::to_string(v));
    }
    bool number_float(number_float_t v, const string_t& raw) override { return Number(v, raw, true); }
    bool string(string_t& v) override {
        if (_depth != 2) return Scalar("text");
        if (_section != kStrings) return Fail(Where() + " is not " + Expected());
        result.values[_key] = std::move(v);
        return true;
    }
    bool binary(binary_t&) override { return Scalar("binary data"); }
    bool start_object(std::size_t) override {
        if (_depth == 2) return Fail(Where() + " is not " + Expected());
        ++_depth;
        return true;
    }
    bool key(string_t& k) override {
        if (_depth == 2) {
            _key = std::move(k);
            return true;
        }
        if (k != kInts && k != kFloats && k != kStrings) return Fail("unknown section \"" + Printable(k) + "\"");
        _section = k == kInts ? kInts : k == kFloats ? kFloats : kStrings;
        return true;
    }
    bool end_object() override {
        --_depth;
        return true;
    }
    bool start_array(std::size_t) override { return Scalar("a list"); }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
        return Fail(LineAndColumn(_text, position) + ": " + Describe(e.what()));
    }

private:
    std::string Where() const { return "\"" + Printable(_key) + "\" in \"" + _section + "\""; }
    std::string Expected() const {
        return _section == kInts ? "a whole number" : _section == kFloats ? "a number" : "a string";
    }
    bool Fail(std::string problem) {
        if (!result.corrupt) result.corrupt = Printable(problem);
        return false;
    }
    // A value where a value of the section's kind, a section or the top object belongs.
    bool Scalar(const char* what) {
        if (_depth == 0) return Fail("the top level is not an object");
        if (_depth == 1) return Fail("section \"" + std::string(_section) + "\" is not an object");
        return Fail(Where() + " is not " + Expected() + " but " + what);
    }
    bool Number(long double v, const std::string& raw, bool parsedAsFraction = false) {
        if (_depth != 2) return Scalar("a number");
        if (_section == kStrings) return Fail(Where() + " is not a string");
        if (_section == kInts) {
            if (!(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())) return Refuse(raw);
            if (parsedAsFraction) return Fail(Where() + " is not a whole number");
            result.values[_key] = static_cast<int>(v);
            return true;
        }
        // A fraction is read again from its text as a double: the store writes a float as the
        // shortest text that reads back as the same double, which read any wider may lie just
        // beyond the float range.
        double d = 0;
        if (!parsedAsFraction)
            d = static_cast<double>(v);  // a whole number of at most 64 bits
        else if (std::from_chars(raw.data(), raw.data() + raw.size(), d).ec != std::errc{})
            return Refuse(raw);
        if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return Refuse(raw);
        result.values[_key] = static_cast<float>(d);
        return true;
    }
    bool Refuse(const std::string& raw) {
        result.values.erase(_key);
        result.refused.push_back(Where() + " is out of range (" + Printable(raw) + ")");
        return true;
    }

    std::string_view _text;
    int _depth = 0;
    const char* _section = kInts;
    std::string _key;
};

}  // namespace

ReadResult Read(std::string_view text) {
    Reader reader(text);
    const bool ok = WideJson::sax_parse(text, &reader);
    if (!ok && !reader.result.corrupt) reader.result.corrupt = "the text cannot be read";
    if (reader.result.corrupt) {
        reader.result.values.clear();
        reader.result.refused.clear();
    }
    return std::move(reader.result);
}

namespace {

// A string as the JSON writer escapes it: the quotation mark, the backslash and the control
// characters below 0x20 (with their short forms where JSON has one, else \u00xx in lower case);
// everything else, the store's UTF-8 included, as it is.
void AppendQuoted(std::string& out, std::string_view text) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    out += '"';
    for (const char ch : text) {
        switch (ch) {
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                if (const auto b = static_cast<unsigned char>(ch); b < 0x20) {
                    out += "\\u00";
                    out += kHexDigits[b >> 4];
                    out += kHexDigits[b & 0xF];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

void AppendValue(std::string& out, int value) {
    char digits[16];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// The shortest text that reads back as the same double, in the JSON library's own form (1.0,
// 0.0001, 1e-05, 3.4028234663852886e+38), so that the file reads as the library would write it.
void AppendValue(std::string& out, float value) {
    char digits[64];
    out.append(digits, nlohmann::detail::to_chars(digits, digits + sizeof digits, static_cast<double>(value)));
}

void AppendValue(std::string& out, const std::string& value) { AppendQuoted(out, value); }

// One section of the file at an indent of two, its keys in order, each on a line of its own.
template <class T>
void AppendSection(std::string& out, const char* name, const Values& values) {
    out += "  ";
    AppendQuoted(out, name);
    out += ": ";
    bool first = true;
    for (const auto& [key, value] : values) {
        const T* v = std::get_if<T>(&value);
        if (!v) continue;
        out += first ? "{\n    " : ",\n    ";
        first = false;
        AppendQuoted(out, key);
        out += ": ";
        AppendValue(out, *v);
    }
    out += first ? "{}" : "\n  }";
}

}  // namespace

void Write(const Values& values, std::string& text) {
    text.clear();
    text += "{\n";
    AppendSection<float>(text, kFloats, values);
    text += ",\n";
    AppendSection<int>(text, kInts, values);
    text += ",\n";
    AppendSection<std::string>(text, kStrings, values);
    text += "\n}\n";
}

std::string Write(const Values& values) {
    std::string text;
    Write(values, text);
    return text;
}

bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = SequenceLength(text, i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t len = SequenceLength(text, i);
        if (len == 0) {
            out += "\\x" + Hex(b, 2);
            ++i;
            continue;
        }
        if (b == '\n')
            out += "\\n";
        else if (b == '\t')
            out += "\\t";
        else if (b < 0x20 || b == 0x7F)
            out += "\\u" + Hex(b, 4);
        else
            out.append(text.substr(i, len));
        i += len;
    }
    return out;
}

}  // namespace engine::store_file
