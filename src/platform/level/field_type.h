#pragma once
// What an editor field holds, and how a member of each supported C++ type is read from a level
// file's JSON value and written back as its default.
//
// Supported member types: int, float, bool, std::string, enums with registered names,
// Vector2/3/4, Color, Handle<GameObject> (a reference to an object), Handle<T> for a component
// type T (a reference to the object that carries T), and std::vector of any of these.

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

struct FieldType {
    enum class Tag { Int, Float, Bool, Text, Enum, Vector2, Vector3, Vector4, Colour, Object, Component, List };
    explicit FieldType(Tag tag_, std::type_index target_ = typeid(void),
                       std::function<bool(const GameObject&)> accepts_ = {},
                       std::shared_ptr<const FieldType> element_ = {})
        : tag(tag_), target(target_), accepts(std::move(accepts_)), element(std::move(element_)) {}

    Tag tag;
    // The enum type, or the component type of a component reference.
    std::type_index target;
    // Whether an object carries the referenced component type (component references only).
    std::function<bool(const GameObject&)> accepts;
    std::shared_ptr<const FieldType> element;  // lists only
};

// The object a reference in a level file names, or null.
using Resolver = std::function<GameObject*(std::string_view path)>;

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
        list.clear();
        list.reserve(j.size());
        for (const Json& item : j) {
            E e{};
            Codec<E>::Read(kinds, item, e, resolve);
            list.push_back(std::move(e));
        }
    }
};

}  // namespace engine::level
