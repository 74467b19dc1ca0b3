/*
 * Reads level files and checks them in full before anything is built from them. ReadSource turns a
 * path into a LevelSource, Parse turns that text into a Level, and Load also runs Check against
 * the engine. ParseInto does the work in stages: nesting depth, JSON syntax, the members of the
 * file, then each placed object in turn, stopping at the first LevelError. Checker compares field
 * values with the types in Kinds and returns a message, empty when the value fits. SetField uses
 * the same Checker, so a later edit obeys the rules the file had to obey.
 */
#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/core/files.h"
#include "platform/level/level.h"

namespace engine::level {
namespace {

// What a value must look like, said the way a message reads: "expected a whole number".
std::string Expected(const Kinds& kinds, const FieldType& type) { return "expected " + kinds.Describe(type); }

// Keeps a quoted value short enough for one message: a dump of 41 characters is cut to its first
// 37 plus "...", which makes 40.
std::string Shown(const Json& value) {
    std::string text = value.dump();
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

std::string FormatNumber(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Both ends belong to the range, and no range means no limit. With a range of 0 to 1, the value 1
// passes and 1.5 gives "1.5 is out of range (0 to 1)".
std::string CheckRange(double v, const std::optional<Range>& range) {
    if (!range || (v >= range->min && v <= range->max)) return {};
    return FormatNumber(v) + " is out of range (" + FormatNumber(range->min) + " to " + FormatNumber(range->max) + ")";
}

// Pass the same number twice to demand an exact length. The finite test matters for values made in
// code and handed to SetField, since the parser already refuses numbers too large for a double.
bool IsNumberArray(const Json& value, std::size_t minCount, std::size_t maxCount) {
    if (!value.is_array() || value.size() < minCount || value.size() > maxCount) return false;
    return std::all_of(value.begin(), value.end(),
                       [](const Json& v) { return v.is_number() && std::isfinite(v.get<double>()); });
}

// Holds a reference and a pointer to the caller's data, so it must not outlive them. A null
// sceneNames switches the scene check off, while an empty set would refuse every scene name.
struct Checker {
    const Kinds& kinds;
    const std::set<std::string>* sceneNames;

    // Empty when the value fits the type; otherwise what is wrong.
    std::string Value(const FieldType& type, const FieldOptions& options, const Json& value) const {
        using Tag = FieldType::Tag;
        switch (type.tag) {
            case Tag::Int:
                // The test is on how the number is stored, not on its value: 3 passes, but 3.0 is
                // read as a floating-point number and is refused.
                if (!value.is_number_integer()) return Expected(kinds, type) + ", not " + Shown(value);
                return CheckRange(value.get<double>(), options.range);
            case Tag::Float:
                if (!value.is_number() || !std::isfinite(value.get<double>()))
                    return Expected(kinds, type) + ", not " + Shown(value);
                return CheckRange(value.get<double>(), options.range);
            case Tag::Bool:
                return value.is_boolean() ? std::string() : Expected(kinds, type) + ", not " + Shown(value);
            case Tag::Text:
                if (!value.is_string()) return Expected(kinds, type) + ", not " + Shown(value);
                // The name is looked up only when the field is marked as a scene name and the
                // caller gave a set to look in; otherwise any text passes.
                if (options.sceneNames && sceneNames && !sceneNames->count(value.get<std::string>()))
                    return "names the scene " + Shown(value) + ", which is not a level";
                return {};
            case Tag::Enum: {
                const Kinds::EnumInfo* info = kinds.EnumOf(type.target);
                // Enum values are written by name, so a number is refused even if it belongs to
                // one of the names.
                if (value.is_string() && info)
                    for (const auto& [name, number] : info->values)
                        if (name == value.get<std::string>()) return {};
                std::string names;
                if (info)
                    for (const auto& [name, number] : info->values) names += (names.empty() ? "" : ", ") + name;
                return "expected one of " + names + ", not " + Shown(value);
            }
            case Tag::Vector2:
            case Tag::Vector3:
            case Tag::Vector4: {
                const std::size_t n = type.tag == Tag::Vector2 ? 2 : type.tag == Tag::Vector3 ? 3 : 4;
                if (!IsNumberArray(value, n, n)) return Expected(kinds, type) + ", not " + Shown(value);
                // The range applies to each component by itself, not to the vector's length; the
                // first component outside it is reported.
                for (const Json& v : value)
                    if (std::string e = CheckRange(v.get<double>(), options.range); !e.empty()) return e;
                return {};
            }
            case Tag::IntVector2:
                // IsNumberArray has to come first, because value[0] and value[1] may only be read
                // once the value is known to be a list of two.
                if (!IsNumberArray(value, 2, 2) || !value[0].is_number_integer() || !value[1].is_number_integer())
                    return Expected(kinds, type) + ", not " + Shown(value);
                for (const Json& v : value)
                    if (std::string e = CheckRange(v.get<double>(), options.range); !e.empty()) return e;
                return {};
            case Tag::Colour:
                // The fourth number may be left out. The range is fixed at 0 to 1 here, whatever
                // range the field's options carry.
                if (!IsNumberArray(value, 3, 4)) return Expected(kinds, type) + ", not " + Shown(value);
                for (const Json& v : value)
                    if (std::string e = CheckRange(v.get<double>(), Range{0, 1}); !e.empty()) return e;
                return {};
            case Tag::Object:
            case Tag::Component:
                // Null stands for no reference and is accepted, but an empty text is not. Only the
                // form is checked: whether the named object exists is not looked up here.
                if (value.is_null() || (value.is_string() && !value.get<std::string>().empty())) return {};
                return Expected(kinds, type) + ", not " + Shown(value);
            case Tag::List:
                if (!value.is_array()) return Expected(kinds, type) + ", not " + Shown(value);
                // The list's own options are handed down to its items, so a range on the field
                // limits each item. Items count from 0, and nested lists chain the prefix, as in
                // "item 2: item 0: ...".
                for (std::size_t i = 0; i < value.size(); ++i)
                    if (std::string e = Value(*type.element, options, value[i]); !e.empty())
                        return "item " + std::to_string(i) + ": " + e;
                return {};
            case Tag::Record: {
                if (!value.is_object()) return Expected(kinds, type) + ", not " + Shown(value);
                // Goes through the members that are present, so a record may leave some out
                // without an error. Each member is checked with its own options, not those of the
                // record's field.
                for (const auto& item : value.items()) {
                    const std::string& name = item.key();
                    const auto m = std::find_if(type.members->begin(), type.members->end(),
                                                [&](const RecordMember& r) { return r.name == name; });
                    if (m == type.members->end()) return "\"" + name + "\" is no member of " + type.recordName;
                    if (std::string e = Value(m->type, m->options, item.value()); !e.empty()) return name + ": " + e;
                }
                return {};
            }
        }
        // Reached only by a tag without a case above, so a new field type is refused until a check
        // is written for it.
        return "unsupported field type";
    }
};

// Builds the document as Json::parse does, but a number beyond the range of a double is refused
// like a syntax error, with the byte where the parser stopped, instead of escaping as another
// kind of exception.
class TextReader : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    // The false turns off the base class's exceptions. The base builds straight into doc, which
    // must therefore outlive the reader.
    explicit TextReader(Json& doc) : json_sax_dom_parser(doc, false) {}
    // Hides the base class's function of the same name. This works without a virtual call because
    // sax_parse is a template on the reader's type; handing it a pointer to the base would bypass
    // this version.
    template <class Exception>
    bool parse_error(std::size_t byte, const std::string&, const Exception& e) {
        _byte = byte;
        // The text is copied because the exception belongs to the parser and is gone after the
        // call. Returning false then ends the parse, and sax_parse returns false too.
        _message = e.what();
        return false;
    }
    std::size_t byte() const { return _byte; }
    const std::string& message() const { return _message; }

private:
    std::size_t _byte = 0;
    std::string _message;
};

LevelError Syntax(const LevelSource& source, std::size_t byte, std::string message) {
    // The parser counts bytes read; the line and column are those of the last byte it read.
    const std::size_t end = std::min<std::size_t>(byte == 0 ? 0 : byte - 1, source.text.size());
    int line = 1, column = 1;
    for (std::size_t i = 0; i < end; ++i) {
        if (source.text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            // Columns count bytes, so a character that takes two bytes in UTF-8 moves the column
            // by 2.
            ++column;
        }
    }
    // Drops the library's prefix, as LevelError carries the position itself.
    // "[json.exception.out_of_range.406] number overflow" has no ": syntax error" and so takes the
    // second branch, leaving "number overflow". A message with neither mark, such as the one about
    // nesting, stays whole.
    if (const auto at = message.find(": syntax error"); at != std::string::npos)
        message = message.substr(at + 2);
    else if (const auto tag = message.find("] "); message.starts_with("[json.exception") && tag != std::string::npos)
        message = message.substr(tag + 2);
    return {source.origin, {}, {}, message, line, column};
}

// Lists and objects nested deeper than this are refused before the text is parsed: a level needs
// a handful of levels, and the checks and messages walk a value recursively.
constexpr int kMaxNesting = 64;

// The byte just past the bracket that opens one level too many, outside strings; 0 when none does.
std::size_t TooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped byte, so that \" does not end the string and brackets after it
            // still count as text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The 64th open bracket passes and the 65th is reported. The result is i + 1 because
            // Syntax expects a count of bytes read, and that also keeps 0 free to mean none.
            if (++depth > kMaxNesting) return i + 1;
        } else if (c == ']' || c == '}') {
            // The two kinds of bracket are not told apart here; a mismatched pair is left for the
            // parser to refuse.
            --depth;
        }
    }
    return 0;
}

std::optional<Vector3> ReadVector(const Json& value) {
    if (!IsNumberArray(value, 3, 3)) return std::nullopt;
    return Vector3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
}

constexpr const char* kMembers[] = {"kind",     "name",  "parent", "position", "yaw",
                                    "rotation", "scale", "active", "tag",      "components"};

}  // namespace

// A position wins over names: "a.json:3:7: message". Without one it reads a.json: object "Door",
// field "yaw": message, or a.json: "objects": message when only the field is known.
std::string LevelError::What() const {
    if (line > 0) return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
    std::string text = file;
    if (!object.empty()) text += ": object \"" + object + "\"";
    if (!field.empty()) text += (object.empty() ? ": \"" : ", field \"") + field + "\"";
    return text + ": " + message;
}

// Null when no object has the name. The pointer leads into this level's own list, so it must not
// be kept longer than the level.
const PlacedObject* Level::Find(std::string_view objectName) const {
    for (const PlacedObject& o : _objects)
        if (o.name == objectName) return &o;
    return nullptr;
}

// Answers only with what the level itself sets; nullopt means the level says nothing about the
// field, not that the field is unknown. A field set to null is contained and so counts as set.
std::optional<Json> Level::FieldValue(std::string_view object, std::string_view component,
                                      std::string_view field) const {
    if (const PlacedObject* o = Find(object))
        for (const ComponentOverride& c : o->components)
            if (c.kind == component && c.fields.contains(field)) return c.fields.at(std::string(field));
    return std::nullopt;
}

// Changes a field of a component the object already overrides; it does not add a component. The
// value is checked before it is stored, so on an error the level stays as it was.
std::optional<LevelError> Level::SetField(const Kinds& kinds, std::string_view object, std::string_view component,
                                          std::string_view field, Json value) {
    const std::string label = std::string(component) + "." + std::string(field);
    auto it = std::find_if(_objects.begin(), _objects.end(), [&](const PlacedObject& o) { return o.name == object; });
    if (it == _objects.end()) return LevelError{_origin, std::string(object), label, "there is no such object"};
    const ComponentKindInfo* info = kinds.FindComponent(component);
    const FieldInfo* fieldInfo = info ? info->Field(field) : nullptr;
    auto c = std::find_if(it->components.begin(), it->components.end(),
                          [&](const ComponentOverride& o) { return o.kind == component; });
    if (!fieldInfo || c == it->components.end())
        return LevelError{_origin, it->name, label, "the object sets no fields of " + std::string(component)};
    // Repeats the choice made at parsing: a level parsed without scene names is edited without
    // that check too.
    const Checker checker{kinds, _checkScenes ? &_sceneNames : nullptr};
    if (std::string e = checker.Value(fieldInfo->type, fieldInfo->options, value); !e.empty())
        return LevelError{_origin, it->name, label, e};
    // The field need not have been set before: it is added if new and replaced if present.
    c->fields[std::string(field)] = std::move(value);
    return std::nullopt;
}

// Fills the level as it goes, so after an error it may hold the objects read so far and must be
// thrown away, as Parse does. Nullopt means success.
std::optional<LevelError> ParseInto(const Kinds& kinds, const LevelSource& source,
                                    const std::set<std::string>* sceneNames, Level& level) {
    level._name = source.name;
    level._origin = source.origin;
    level._checkScenes = sceneNames != nullptr;
    // The names are copied because SetField needs them later, when the caller's set may be gone.
    if (sceneNames) level._sceneNames = *sceneNames;
    const Checker checker{kinds, sceneNames};
    auto fail = [&](std::string object, std::string field, std::string message) {
        return LevelError{source.origin, std::move(object), std::move(field), std::move(message)};
    };

    if (const std::size_t byte = TooDeep(source.text))
        return Syntax(source, byte, "lists and objects nested more than " + std::to_string(kMaxNesting) + " deep");
    Json doc;
    TextReader reader(doc);
    if (!Json::sax_parse(source.text, &reader)) return Syntax(source, reader.byte(), reader.message());
    if (!doc.is_object()) return fail({}, {}, "a level file is a JSON object with the member \"objects\"");
    // Comes before the test for "objects" so that a misspelling is named: a file with only
    // "objcts" is told of that member rather than of a missing list.
    for (const auto& [key, value] : doc.items())
        if (key != "objects" && key != "description")
            return fail({}, key, "unknown member; a level file has \"objects\" and an optional \"description\"");
    if (!doc.contains("objects") || !doc["objects"].is_array())
        return fail({}, "objects", "expected a list of placed objects");

    std::set<std::string> names;
    const Json& objects = doc["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Json& entry = objects[i];
        // Stands in for the name in messages until the name has been read; the first object is
        // "#1".
        const std::string where = "#" + std::to_string(i + 1);
        if (!entry.is_object()) return fail(where, {}, "a placed object is a JSON object, not " + Shown(entry));
        if (!entry.contains("name") || !entry["name"].is_string() || entry["name"].get<std::string>().empty())
            return fail(where, "name", "every placed object needs a name (a non-empty text)");
        PlacedObject placed;
        placed.name = entry["name"].get<std::string>();
        if (placed.name.find('/') != std::string::npos)
            return fail(placed.name, "name", "a name may not hold '/', which separates the parts of a path");
        // Uniqueness is what lets Find and SetField stop at the first match. The comparison is
        // exact, so "Door" and "door" are two names.
        if (!names.insert(placed.name).second)
            return fail(placed.name, "name", "the name is used by an earlier object; names are unique in a file");
        for (const auto& [key, value] : entry.items())
            if (std::find(std::begin(kMembers), std::end(kMembers), key) == std::end(kMembers))
                return fail(placed.name, key, "unknown member of a placed object");
        if (!entry.contains("kind") || !entry["kind"].is_string())
            return fail(placed.name, "kind", "every placed object needs a kind (a text)");
        placed.kind = entry["kind"].get<std::string>();
        if (!kinds.FindTemplate(placed.kind))
            return fail(placed.name, "kind",
                        "unknown kind \"" + placed.kind + "\" (threadworks --list-kinds lists them)");

        // Only the form is checked, and the parent is not looked up at this point, so it may name
        // an object further down the list.
        if (entry.contains("parent")) {
            const Json& parent = entry["parent"];
            if (!parent.is_string() || parent.get<std::string>().empty())
                return fail(placed.name, "parent", "expected the name or path of an object, not " + Shown(parent));
            placed.parent = parent.get<std::string>();
        }
        // A member left out keeps its optional empty, which stays distinct from a vector of zeros
        // given in the file.
        for (const char* member : {"position", "rotation"})
            if (entry.contains(member)) {
                auto v = ReadVector(entry[member]);
                if (!v) return fail(placed.name, member, "expected a list of 3 numbers, not " + Shown(entry[member]));
                (std::string_view(member) == "position" ? placed.position : placed.rotation) = v;
            }
        if (entry.contains("yaw")) {
            // Relies on "rotation" having been read just above; reading yaw first would let a file
            // give both. A yaw of 90 is stored as the rotation (0, 90, 0).
            if (placed.rotation) return fail(placed.name, "yaw", "give either \"yaw\" or \"rotation\", not both");
            const Json& yaw = entry["yaw"];
            if (!yaw.is_number() || !std::isfinite(yaw.get<double>()))
                return fail(placed.name, "yaw", "expected a number of degrees, not " + Shown(yaw));
            placed.rotation = Vector3(0, yaw.get<float>(), 0);
        }
        if (entry.contains("scale")) {
            const Json& scale = entry["scale"];
            // A single number scales all three axes: 2 becomes (2, 2, 2). Otherwise the condition
            // below both stores the list and tests it, failing when ReadVector gives nothing.
            if (scale.is_number() && std::isfinite(scale.get<double>())) {
                const float s = scale.get<float>();
                placed.scale = Vector3(s, s, s);
            } else if (!(placed.scale = ReadVector(scale))) {
                return fail(placed.name, "scale", "expected a number or a list of 3 numbers, not " + Shown(scale));
            }
        }
        if (entry.contains("active")) {
            if (!entry["active"].is_boolean())
                return fail(placed.name, "active", "expected true or false, not " + Shown(entry["active"]));
            placed.active = entry["active"].get<bool>();
        }
        if (entry.contains("tag")) {
            if (!entry["tag"].is_string() || entry["tag"].get<std::string>().empty())
                return fail(placed.name, "tag", "expected a non-empty text, not " + Shown(entry["tag"]));
            placed.tag = entry["tag"].get<std::string>();
        }
        if (entry.contains("components")) {
            const Json& components = entry["components"];
            if (!components.is_object())
                return fail(placed.name, "components", "expected an object of component kinds to their fields");
            // The members of a JSON object have distinct keys, so an object gets at most one
            // override for a kind, and the lookups by kind in FieldValue and SetField have one
            // candidate.
            for (const auto& [kindName, fields] : components.items()) {
                const ComponentKindInfo* info = kinds.FindComponent(kindName);
                if (!info) return fail(placed.name, kindName, "unknown component kind");
                if (!fields.is_object())
                    return fail(placed.name, kindName, "expected an object of field names to values");
                for (const auto& [fieldName, value] : fields.items()) {
                    const std::string label = kindName + "." + fieldName;
                    const FieldInfo* field = info->Field(fieldName);
                    if (!field) return fail(placed.name, label, "unknown field of " + kindName);
                    if (std::string e = checker.Value(field->type, field->options, value); !e.empty())
                        return fail(placed.name, label, e);
                }
                // The fields are stored as JSON after all of them passed. An empty object is
                // stored too, which lets SetField set fields of that component later.
                placed.components.push_back({kindName, fields});
            }
        }
        // Objects keep the order of the file, and one is added only when all its members have
        // passed.
        level._objects.push_back(std::move(placed));
    }
    return std::nullopt;
}

// Exactly one half of the result is filled: the level or the error. A half-filled level is dropped
// here with the local variable.
LevelResult Parse(const Kinds& kinds, const LevelSource& source, const std::set<std::string>* sceneNames) {
    Level level;
    if (auto error = ParseInto(kinds, source, sceneNames, level)) return {std::nullopt, std::move(error)};
    return {std::move(level), std::nullopt};
}

LevelResult Load(Engine& engine, const LevelSource& source, const std::set<std::string>* sceneNames) {
    LevelResult result = Parse(Kinds::Of(engine), source, sceneNames);
    // Check needs a whole level, so it runs only after a successful parse; an error from Parse is
    // returned unchanged.
    if (result.level)
        if (auto error = Check(engine, *result.level)) return {std::nullopt, std::move(error)};
    return result;
}

SourceResult ReadSource(const std::string& path) {
    auto text = Files::ReadAllText(path);
    if (!text) return {std::nullopt, LevelError{path, {}, {}, "cannot read the file"}};
    // Without a '/' the search gives npos, and adding 1 wraps it to 0, so the whole path is taken.
    // "levels/intro.json" gives "intro.json" here and "intro" below.
    std::string name = path.substr(path.find_last_of('/') + 1);
    // The size test leaves a file called just ".json" with its name instead of an empty one.
    if (name.size() > 5 && name.ends_with(".json")) name.resize(name.size() - 5);
    return {LevelSource{name, path, std::move(*text)}, std::nullopt};
}

}  // namespace engine::level
