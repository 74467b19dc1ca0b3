#pragma once
// What an editor field holds, and how a member of each supported C++ type is read from a level
// file's JSON value and written back as its default.
//
// Supported member types: int, float, bool, std::string, enums with registered names,
// Vector2/3/4, Color, Handle<GameObject> (a reference to an object), Handle<Transform> (a
// reference to an object, read for its placement), Handle<T> for a component type T (a reference
// to the object that carries T), records (plain structs of editor data that declare their members
// with Record<R>, below), and std::vector of any of these. A pair of whole numbers (IntVector2)
// is for types of the layers above that specialise Codec themselves.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine::level {

// Level files keep the order of their members: components are added and objects made in the
// order they are written.
using Json = nlohmann::ordered_json;

class Kinds;

// Inclusive limits of a number (or of each number in a list of numbers).
struct Range {
    double min = 0;
    double max = 0;
};

struct FieldOptions {
    std::optional<Range> range;
    // Texts that must name a scene known to the level catalogue (a list of level names).
    bool sceneNames = false;
};

// The options of a field of level names.
inline FieldOptions SceneNames() {
    FieldOptions options;
    options.sceneNames = true;
    return options;
}

struct RecordMember;

struct FieldType {
    enum class Tag {
        Int,
        Float,
        Bool,
        Text,
        Enum,
        Vector2,
        Vector3,
        Vector4,
        IntVector2,
        Colour,
        Object,
        Component,
        List,
        Record
    };
    explicit FieldType(Tag tag_, std::type_index target_ = typeid(void),
                       std::function<bool(const GameObject&)> accepts_ = {},
                       std::shared_ptr<const FieldType> element_ = {})
        : tag(tag_), target(target_), accepts(std::move(accepts_)), element(std::move(element_)) {}

    Tag tag;
    // The enum type, the component type of a component reference, or the record type.
    std::type_index target;
    // Whether an object carries the referenced component type (component references only).
    std::function<bool(const GameObject&)> accepts;
    std::shared_ptr<const FieldType> element;  // lists only
    // Records only: the record's name and its members in declaration order.
    std::string recordName;
    std::shared_ptr<const std::vector<RecordMember>> members;
};

// The object a reference in a level file names, or null.
using Resolver = std::function<GameObject*(std::string_view path)>;

// One member of a record: its field type and how it is written and read on a record object.
struct RecordMember {
    std::string name;
    FieldType type;
    FieldOptions options;
    std::function<Json(const Kinds&, const void* record)> write;
    std::function<void(const Kinds&, const Json&, void* record, const Resolver&)> read;
};

// Enum names come from the registry (Kinds::Enum); a value without a name is written as its number.
std::optional<long long> EnumValue(const Kinds& kinds, std::type_index type, std::string_view name);
Json EnumName(const Kinds& kinds, std::type_index type, long long value);

template <class V, class = void>
struct Codec {
    static_assert(sizeof(V) == 0, "this member type cannot be an editor field");
};

template <>
struct Codec<int> {
    static FieldType Type() { return FieldType(FieldType::Tag::Int); }
    static Json Write(const Kinds&, int v) { return v; }
    static void Read(const Kinds&, const Json& j, int& v, const Resolver&) { v = j.get<int>(); }
};

// The float as the shortest decimal that reads back as it (0.3f is written 0.3).
Json FloatJson(float v);

template <>
struct Codec<float> {
    static FieldType Type() { return FieldType(FieldType::Tag::Float); }
    static Json Write(const Kinds&, float v) { return FloatJson(v); }
    static void Read(const Kinds&, const Json& j, float& v, const Resolver&) { v = j.get<float>(); }
};

template <>
struct Codec<bool> {
    static FieldType Type() { return FieldType(FieldType::Tag::Bool); }
    static Json Write(const Kinds&, bool v) { return v; }
    static void Read(const Kinds&, const Json& j, bool& v, const Resolver&) { v = j.get<bool>(); }
};

template <>
struct Codec<std::string> {
    static FieldType Type() { return FieldType(FieldType::Tag::Text); }
    static Json Write(const Kinds&, const std::string& v) { return v; }
    static void Read(const Kinds&, const Json& j, std::string& v, const Resolver&) { v = j.get<std::string>(); }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static FieldType Type() { return FieldType(FieldType::Tag::Enum, typeid(E)); }
    static Json Write(const Kinds& kinds, E v) { return EnumName(kinds, typeid(E), static_cast<long long>(v)); }
    static void Read(const Kinds& kinds, const Json& j, E& v, const Resolver&) {
        if (auto value = EnumValue(kinds, typeid(E), j.get<std::string>())) v = static_cast<E>(*value);
    }
};

namespace detail {
// Vectors are JSON arrays of numbers, one per member.
template <class V, FieldType::Tag kTag, float V::*... kMembers>
struct NumberArrayCodec {
    static FieldType Type() { return FieldType(kTag); }
    static Json Write(const Kinds&, V v) { return Json::array({FloatJson(v.*kMembers)...}); }
    static void Read(const Kinds&, const Json& j, V& v, const Resolver&) {
        std::size_t i = 0;
        ((v.*kMembers = j.at(i++).template get<float>()), ...);
    }
};
}  // namespace detail

template <>
struct Codec<Vector2> : detail::NumberArrayCodec<Vector2, FieldType::Tag::Vector2, &Vector2::x, &Vector2::y> {};
template <>
struct Codec<Vector3>
    : detail::NumberArrayCodec<Vector3, FieldType::Tag::Vector3, &Vector3::x, &Vector3::y, &Vector3::z> {};
template <>
struct Codec<Vector4>
    : detail::NumberArrayCodec<Vector4, FieldType::Tag::Vector4, &Vector4::x, &Vector4::y, &Vector4::z, &Vector4::w> {};

// [r, g, b] or [r, g, b, a], each 0..1; alpha 1 when left out.
template <>
struct Codec<Color> {
    static FieldType Type() { return FieldType(FieldType::Tag::Colour); }
    static Json Write(const Kinds&, Color c) {
        return Json::array({FloatJson(c.r), FloatJson(c.g), FloatJson(c.b), FloatJson(c.a)});
    }
    static void Read(const Kinds&, const Json& j, Color& c, const Resolver&) {
        c = Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f);
    }
};

// A reference: the name of a placed object, or a path "Parent/Child" into its hierarchy; null
// for none.
template <>
struct Codec<Handle<GameObject>> {
    static FieldType Type() { return FieldType(FieldType::Tag::Object); }
    static Json Write(const Kinds&, const Handle<GameObject>&) { return nullptr; }
    static void Read(const Kinds&, const Json& j, Handle<GameObject>& h, const Resolver& resolve) {
        h = j.is_null() ? nullptr : resolve(j.get<std::string>());
    }
};

// A reference to an object whose placement is read: its transform.
template <>
struct Codec<Handle<Transform>> {
    static FieldType Type() { return FieldType(FieldType::Tag::Object); }
    static Json Write(const Kinds&, const Handle<Transform>&) { return nullptr; }
    static void Read(const Kinds&, const Json& j, Handle<Transform>& h, const Resolver& resolve) {
        GameObject* go = j.is_null() ? nullptr : resolve(j.get<std::string>());
        h = go ? &go->transform() : nullptr;
    }
};

template <class T>
struct Codec<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static FieldType Type() {
        return FieldType(FieldType::Tag::Component, typeid(T),
                         [](const GameObject& go) { return go.GetComponent<T>() != nullptr; });
    }
    static Json Write(const Kinds&, const Handle<T>&) { return nullptr; }
    static void Read(const Kinds&, const Json& j, Handle<T>& h, const Resolver& resolve) {
        GameObject* go = j.is_null() ? nullptr : resolve(j.get<std::string>());
        h = go ? go->GetComponent<T>() : nullptr;
    }
};

// A record type declares its members by specialising Record:
//
//     template <>
//     struct engine::level::Record<ClothMachine::StackInput> {
//         static constexpr const char* Name = "StackInput";
//         static void Members(engine::level::RecordMembers<ClothMachine::StackInput>& r) {
//             r.Field("StackPoint", &ClothMachine::StackInput::StackPoint);
//         }
//     };
//
// In a level file a record is a JSON object of some of its members; the members left out keep
// their values (in a list of records, those of the record at the same place, if any).
template <class R>
struct Record {};

template <class R>
class RecordMembers {
public:
    template <class M>
    RecordMembers& Field(std::string name, M R::*member, FieldOptions options = {});
    template <class M>
    RecordMembers& Field(std::string name, M R::*member, Range range) {
        return Field(std::move(name), member, FieldOptions{range});
    }
    std::vector<RecordMember> members;
};

template <class R>
concept RecordType = requires(RecordMembers<R>& members) {
    Record<R>::Members(members);
};

template <class R>
struct Codec<R, std::enable_if_t<RecordType<R>>> {
    static const std::shared_ptr<const std::vector<RecordMember>>& Members() {
        static const auto members = [] {
            RecordMembers<R> declared;
            Record<R>::Members(declared);
            return std::make_shared<const std::vector<RecordMember>>(std::move(declared.members));
        }();
        return members;
    }
    static FieldType Type() {
        FieldType type(FieldType::Tag::Record, typeid(R));
        type.recordName = Record<R>::Name;
        type.members = Members();
        return type;
    }
    static Json Write(const Kinds& kinds, const R& record) {
        Json out = Json::object();
        for (const RecordMember& m : *Members()) out[m.name] = m.write(kinds, &record);
        return out;
    }
    static void Read(const Kinds& kinds, const Json& j, R& record, const Resolver& resolve) {
        for (const RecordMember& m : *Members())
            if (j.contains(m.name)) m.read(kinds, j.at(m.name), &record, resolve);
    }
};

template <class E>
struct Codec<std::vector<E>> {
    static FieldType Type() {
        return FieldType(FieldType::Tag::List, typeid(void), {}, std::make_shared<const FieldType>(Codec<E>::Type()));
    }
    static Json Write(const Kinds& kinds, const std::vector<E>& list) {
        Json out = Json::array();
        for (const E& e : list) out.push_back(Codec<E>::Write(kinds, e));
        return out;
    }
    static void Read(const Kinds& kinds, const Json& j, std::vector<E>& list, const Resolver& resolve) {
        if constexpr (RecordType<E>) {
            // Records keep the members that the file leaves out.
            list.resize(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) Codec<E>::Read(kinds, j[i], list[i], resolve);
            return;
        }
        list.clear();
        list.reserve(j.size());
        for (const Json& item : j) {
            E e{};
            Codec<E>::Read(kinds, item, e, resolve);
            list.push_back(std::move(e));
        }
    }
};

template <class R>
template <class M>
RecordMembers<R>& RecordMembers<R>::Field(std::string name, M R::*member, FieldOptions options) {
    members.push_back({std::move(name), Codec<M>::Type(), options,
                       [member](const Kinds& kinds, const void* record) {
                           return Codec<M>::Write(kinds, static_cast<const R*>(record)->*member);
                       },
                       [member](const Kinds& kinds, const Json& value, void* record, const Resolver& resolve) {
                           Codec<M>::Read(kinds, value, static_cast<R*>(record)->*member, resolve);
                       }});
    return *this;
}

}  // namespace engine::level
