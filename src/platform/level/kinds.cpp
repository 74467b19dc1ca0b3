/*
 * Keeps the registry of component kinds, object kinds and enum names, and answers lookups by name
 * or by C++ type. Subsystems fill it through Use(); an enum must be registered before a field of
 * that enum, or adding the field throws. Plain lookups return null or an empty optional for
 * something unknown, while MakeTemplate() throws. MakeTemplate() runs a kind's recipe into a new
 * engine template, SharedTemplate() caches one such template per kind, and Listing() builds and
 * destroys one of each to see which components it carries.
 */
#include "platform/level/kinds.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <sstream>

namespace engine::level {

const FieldInfo* ComponentKindInfo::Field(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

// Goes through the shortest decimal text that still identifies the float. Widening 0.1f directly
// would give 0.10000000149011612 in the JSON; parsing the text "0.1" gives the double 0.1.
Json FloatJson(float v) {
    char text[32];
    // One byte is held back because to_chars writes no terminator and strtod needs one.
    const auto end = std::to_chars(text, text + sizeof text - 1, v).ptr;
    *end = '\0';
    return std::strtod(text, nullptr);
}

std::optional<long long> EnumValue(const Kinds& kinds, std::type_index type, std::string_view name) {
    if (const Kinds::EnumInfo* info = kinds.EnumOf(type))
        for (const auto& [text, value] : info->values)
            if (text == name) return value;
    return std::nullopt;
}

// The reverse of EnumValue(). When two names share a value the one listed first wins, and a value
// without a name is written as the number itself.
Json EnumName(const Kinds& kinds, std::type_index type, long long value) {
    if (const Kinds::EnumInfo* info = kinds.EnumOf(type))
        for (const auto& [text, v] : info->values)
            if (v == value) return text;
    return value;
}

Kinds::Kinds(Engine& engine) : _engine(engine) { RegisterEngineKinds(*this); }

void Kinds::Use(void (*registerKinds)(Kinds&)) {
    if (std::find(_used.begin(), _used.end(), registerKinds) != _used.end()) return;
    // Recorded before the call, so that registration functions which Use() each other in a circle
    // end here instead of recursing.
    _used.push_back(registerKinds);
    registerKinds(*this);
}

void Kinds::Template(std::string name, std::string summary, Recipe build) {
    if (FindTemplate(name)) throw std::logic_error("object kind " + name + " is registered twice");
    _templates.push_back({std::move(name), std::move(summary), std::move(build)});
}

// Each kind is held by its own unique_ptr, so the pointer stays valid when later registrations
// grow the vector.
const ComponentKindInfo* Kinds::FindComponent(std::string_view name) const {
    for (const auto& c : _components)
        if (c->name == name) return c.get();
    return nullptr;
}

const ComponentKindInfo* Kinds::ComponentOfType(std::type_index type) const {
    for (const auto& c : _components)
        if (c->type == type) return c.get();
    return nullptr;
}

// Templates are stored by value, so a later Template() call may move them and leave this pointer
// dangling. Don't keep it across registrations.
const TemplateInfo* Kinds::FindTemplate(std::string_view name) const {
    for (const TemplateInfo& t : _templates)
        if (t.name == name) return &t;
    return nullptr;
}

const Kinds::EnumInfo* Kinds::EnumOf(std::type_index type) const {
    auto it = _enums.find(type);
    return it == _enums.end() ? nullptr : &it->second;
}

GameObject& Kinds::MakeTemplate(std::string_view kind) {
    const TemplateInfo* info = FindTemplate(kind);
    if (!info) throw std::out_of_range("there is no object kind " + std::string(kind));
    GameObject& root = _engine.CreateTemplate(info->name);
    info->build(_engine, root);
    return root;
}

GameObject& Kinds::SharedTemplate(std::string_view kind) {
    // A recipe may ask for the shared template of another kind and so insert into this map while
    // the slot is held; references to unordered_map elements survive a rehash.
    Handle<GameObject>& shared = _shared[std::string(kind)];
    if (!shared) shared = MakeTemplate(kind);
    return *shared;
}

std::string Kinds::Describe(const FieldType& type) const {
    using Tag = FieldType::Tag;
    switch (type.tag) {
        case Tag::Int:
            return "a whole number";
        case Tag::Float:
            return "a number";
        case Tag::Bool:
            return "true or false";
        case Tag::Text:
            return "a text";
        case Tag::Enum: {
            const EnumInfo* info = EnumOf(type.target);
            return "a name of " + (info ? info->name : std::string("an enum"));
        }
        case Tag::Vector2:
            return "a vector [x, y]";
        case Tag::Vector3:
            return "a vector [x, y, z]";
        case Tag::Vector4:
            return "a vector [x, y, z, w]";
        case Tag::IntVector2:
            return "a pair of whole numbers [x, y]";
        case Tag::Colour:
            return "a colour [r, g, b] or [r, g, b, a]";
        case Tag::Object:
            return "a reference to an object";
        case Tag::Component: {
            const ComponentKindInfo* kind = ComponentOfType(type.target);
            return "a reference to an object with " + (kind ? kind->name : std::string("a component"));
        }
        case Tag::List:
            // Recurses into the element type: a list of Vector3 reads "a list of (a vector [x, y,
            // z])".
            return "a list of (" + Describe(*type.element) + ")";
        case Tag::Record: {
            std::string members;
            // Members are joined with "; ", as in "a Stop {at: a vector [x, y]; wait: a number}"
            // for a record named Stop.
            for (const RecordMember& m : *type.members)
                members += (members.empty() ? "" : "; ") + m.name + ": " + Describe(m.type);
            return "a " + type.recordName + " {" + members + "}";
        }
    }
    return "?";
}

std::string Kinds::Listing() {
    std::ostringstream out;
    out << "Object kinds (a placed object's \"kind\"):\n";
    for (const TemplateInfo& t : _templates) {
        out << "  " << t.name << ": " << t.summary << "\n";
        // A recipe is opaque code, so the only way to learn its components is to run it. That is
        // why Listing() is not const.
        GameObject& prototype = MakeTemplate(t.name);
        std::string components;
        for (const auto& c : prototype.components()) {
            const engine::Component& component = *c;
            // typeid on the reference gives the component's dynamic type. Components without a
            // registered kind are left out, and children of the prototype are not visited.
            if (const ComponentKindInfo* kind = ComponentOfType(typeid(component)))
                components += (components.empty() ? "" : ", ") + kind->name;
        }
        if (!components.empty()) out << "    components: " << components << "\n";
        _engine.DestroyImmediate(prototype);
    }
    out << "\nComponent kinds (set under a placed object's \"components\"; the kinds marked + can be added):\n";
    for (const auto& c : _components) {
        out << "  " << c->name << (c->add ? " +" : "") << "\n";
        for (const FieldInfo& f : c->fields) {
            out << "    " << f.name << ": " << Describe(f.type) << " = " << f.defaultValue.dump();
            if (f.options.range) out << " (" << f.options.range->min << " to " << f.options.range->max << ")";
            if (f.options.sceneNames) out << " (level names)";
            out << "\n";
        }
    }
    out << "\nEnums:\n";
    // The map's iteration order is unspecified, so pointers to its entries are sorted by name to
    // keep the listing stable.
    std::vector<const EnumInfo*> enums;
    for (const auto& [type, info] : _enums) enums.push_back(&info);
    std::sort(enums.begin(), enums.end(), [](const EnumInfo* a, const EnumInfo* b) { return a->name < b->name; });
    for (const EnumInfo* e : enums) {
        out << "  " << e->name << ":";
        for (const auto& [name, value] : e->values) out << " " << name;
        out << "\n";
    }
    return out.str();
}

}  // namespace engine::level
