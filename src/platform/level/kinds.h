#pragma once
// The kinds a level file can name: component kinds with their editor fields, and object kinds
// (templates) that game content builds in code.
//
// The registry belongs to the engine (Kinds::Of(engine)), so every engine starts with only the
// engine's own kinds; each subsystem adds its kinds through one function, passed to Use():
//
//     void Sheep::RegisterKind(engine::level::Kinds& kinds) {
//         kinds.Register<Sheep>("Sheep")
//             .Field("HitAmount", &Sheep::HitAmount, engine::level::Range{1, 100})
//             .Field("_speed", &Sheep::_speed);
//         kinds.Template("Sheep", "a sheep of a pasture", [](engine::Engine& e, engine::GameObject& root) {
//             root.AddComponent<Sheep>();
//         });
//     }
//
// A field's default is the member's value in a freshly made component. A registration function
// that is a static member of its class reaches private editor fields.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/level/field_type.h"

namespace engine::level {

struct FieldInfo {
    std::string name;
    FieldType type;
    Json defaultValue;  // as a level file would write it
    FieldOptions options;
    // Writes a checked value into the component; references go through the resolver.
    std::function<void(Component&, const Json&, const Resolver&)> apply;
};

struct ComponentKindInfo {
    std::string name;
    std::type_index type = typeid(void);
    // The first component of this kind on the object, or null.
    std::function<Component*(const GameObject&)> find;
    // Adds one to an object; empty for kinds that cannot be made on their own.
    std::function<Component&(GameObject&)> add;
    std::vector<FieldInfo> fields;

    const FieldInfo* Field(std::string_view fieldName) const;
};

// Builds an object of the kind into `root`: its components and children. The same recipe makes
// the engine template (MakeTemplate) and every placed object of the kind.
using Recipe = std::function<void(Engine&, GameObject& root)>;

struct TemplateInfo {
    std::string name;
    std::string summary;  // one line for level designers
    Recipe build;
};

class Kinds;

// Returned by Kinds::Register to add the kind's fields.
template <class T>
class ComponentKind {
public:
    ComponentKind(Kinds& kinds, ComponentKindInfo& info) : _kinds(kinds), _info(info) {
        if constexpr (!std::is_abstract_v<T>) _prototype = std::make_unique<T>();
    }

    template <class C, class M>
    ComponentKind& Field(std::string name, M C::*member, FieldOptions options = {});
    template <class C, class M>
    ComponentKind& Field(std::string name, M C::*member, Range range) {
        return Field(std::move(name), member, FieldOptions{range});
    }
    // A field behind a getter and a setter.
    template <class C, class V, class S>
    ComponentKind& Property(std::string name, V (C::*get)() const, void (C::*set)(S), FieldOptions options = {});

private:
    void Add(FieldInfo field);

    Kinds& _kinds;
    ComponentKindInfo& _info;
    std::unique_ptr<T> _prototype;  // read for the defaults; none for an abstract kind
};

class Kinds final : public EngineService {
public:
    explicit Kinds(Engine& engine);

    // The engine's registry, with the engine's own kinds in it.
    static Kinds& Of(Engine& engine) { return engine.Service<Kinds>(); }

    // Runs a subsystem's registration function once for this engine.
    void Use(void (*registerKinds)(Kinds&));

    // A component kind; throws std::logic_error when the name or the type is registered already.
    template <class T>
    ComponentKind<T> Register(std::string name);
    // The names of an enum's values, for fields of that enum.
    template <class E>
    void Enum(std::string typeName, std::vector<std::pair<std::string, E>> values);
    // An object kind; throws std::logic_error when the name is registered already.
    void Template(std::string name, std::string summary, Recipe build);

    const ComponentKindInfo* FindComponent(std::string_view name) const;
    const ComponentKindInfo* ComponentOfType(std::type_index type) const;
    const TemplateInfo* FindTemplate(std::string_view name) const;
    const std::vector<std::unique_ptr<ComponentKindInfo>>& components() const { return _components; }
    const std::vector<TemplateInfo>& templates() const { return _templates; }

    // A new engine template of the kind: outside every scene's hierarchy, never active; it stays
    // until it is destroyed or the engine ends. Throws std::out_of_range for an unknown kind.
    GameObject& MakeTemplate(std::string_view kind);
    // The kind's one template that everything shares, in every level: the one that pools copy and
    // that template references of other kinds point to. Made with MakeTemplate on first use (and
    // again should it be destroyed).
    GameObject& SharedTemplate(std::string_view kind);
    // Its component of type T; throws std::logic_error when the kind's template has none.
    template <class T>
    T& SharedTemplate(std::string_view kind);

    struct EnumInfo {
        std::string name;
        std::vector<std::pair<std::string, long long>> values;
    };
    const EnumInfo* EnumOf(std::type_index type) const;
    // "int", "list of vector3", "enum Ease", "reference to Image", ...
    std::string Describe(const FieldType& type) const;
    // Every kind with its components or fields, types and defaults, for level designers.
    std::string Listing();

private:
    Engine& _engine;
    std::vector<void (*)(Kinds&)> _used;
    std::vector<std::unique_ptr<ComponentKindInfo>> _components;
    std::vector<TemplateInfo> _templates;
    std::unordered_map<std::type_index, EnumInfo> _enums;
    std::unordered_map<std::string, Handle<GameObject>> _shared;
};

// The engine's own kinds: cameras, ground, obstacles, screen elements.
void RegisterEngineKinds(Kinds& kinds);

template <class T>
ComponentKind<T> Kinds::Register(std::string name) {
    static_assert(std::is_base_of_v<engine::Component, T>, "a component kind is a component type");
    if (FindComponent(name) || ComponentOfType(typeid(T)))
        throw std::logic_error("component kind " + name + " is registered twice");
    auto info = std::make_unique<ComponentKindInfo>();
    info->name = std::move(name);
    info->type = typeid(T);
    info->find = [](const GameObject& go) -> engine::Component* { return go.GetComponent<T>(); };
    if constexpr (!std::is_abstract_v<T>)
        info->add = [](GameObject& go) -> engine::Component& { return go.AddComponent<T>(); };
    ComponentKindInfo& ref = *info;
    _components.push_back(std::move(info));
    return ComponentKind<T>(*this, ref);
}

template <class T>
T& Kinds::SharedTemplate(std::string_view kind) {
    T* component = SharedTemplate(kind).GetComponent<T>();
    if (!component) throw std::logic_error("the template of kind " + std::string(kind) + " lacks a component");
    return *component;
}

template <class E>
void Kinds::Enum(std::string typeName, std::vector<std::pair<std::string, E>> values) {
    static_assert(std::is_enum_v<E>, "Enum takes an enum type");
    EnumInfo info{std::move(typeName), {}};
    for (auto& [text, value] : values) info.values.emplace_back(std::move(text), static_cast<long long>(value));
    _enums[typeid(E)] = std::move(info);
}

template <class T>
void ComponentKind<T>::Add(FieldInfo field) {
    if (_info.Field(field.name))
        throw std::logic_error("field " + _info.name + "." + field.name + " is registered twice");
    if (field.type.tag == FieldType::Tag::Enum && !_kinds.EnumOf(field.type.target))
        throw std::logic_error("field " + _info.name + "." + field.name + " is of an enum without registered names");
    _info.fields.push_back(std::move(field));
}

template <class T>
template <class C, class M>
ComponentKind<T>& ComponentKind<T>::Field(std::string name, M C::*member, FieldOptions options) {
    static_assert(std::is_base_of_v<C, T>, "the member belongs to another class");
    static_assert(!std::is_abstract_v<T>, "an abstract kind has no defaults: give its fields to the concrete kinds");
    const T& prototype = *_prototype;
    Add({std::move(name), Codec<M>::Type(), Codec<M>::Write(_kinds, prototype.*member), options,
         [member, &kinds = _kinds](engine::Component& c, const Json& value, const Resolver& resolve) {
             Codec<M>::Read(kinds, value, static_cast<T&>(c).*member, resolve);
         }});
    return *this;
}

template <class T>
template <class C, class V, class S>
ComponentKind<T>& ComponentKind<T>::Property(std::string name, V (C::*get)() const, void (C::*set)(S),
                                             FieldOptions options) {
    static_assert(std::is_base_of_v<C, T>, "the property belongs to another class");
    static_assert(!std::is_abstract_v<T>, "an abstract kind has no defaults: give its fields to the concrete kinds");
    using Value = std::remove_cvref_t<V>;
    const T& prototype = *_prototype;
    Add({std::move(name), Codec<Value>::Type(), Codec<Value>::Write(_kinds, (prototype.*get)()), options,
         [get, set, &kinds = _kinds](engine::Component& c, const Json& value, const Resolver& resolve) {
             T& target = static_cast<T&>(c);
             Value v = (target.*get)();
             Codec<Value>::Read(kinds, value, v, resolve);
             (target.*set)(std::move(v));
         }});
    return *this;
}

}  // namespace engine::level
