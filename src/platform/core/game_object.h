#pragma once
// A scene object: a name, a tag, an active flag, a transform and its components.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";

    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    const std::string& Name() const override { return name; }
    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    Engine& engine() const { return *_engine; }
    // The scene the object belongs to: its level scene, or the scene of objects kept across
    // scene loads. Templates belong to the scene of kept objects.
    Scene& scene() const { return *_scene; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    // Switching an object off switches its whole subtree off for the hooks.
    void SetActive(bool active);
    bool isTemplate() const { return _isTemplate; }
    bool IsBeingDestroyed() const { return _destroyRequested; }
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Depth first, this object included; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Calls `f` with each component GetComponents would list, in its order, without making the
    // list. `f` must not add or remove components.
    template <class T, class F>
    void ForEachComponent(F&& f) const {
        for (const auto& c : _components)
            if (!c->_destroying)
                if (auto* t = dynamic_cast<T*>(c.get())) f(t);
    }
    // Calls `f` with each component GetComponentsInChildren would list, in its order, without
    // making the list. `f` must not add, remove or move objects or components.
    template <class T, class F>
    void ForEachComponentInChildren(bool includeInactive, F&& f) const {
        VisitTree<T>(includeInactive, [&](T* t) {
            f(t);
            return false;
        });
    }
    // This object first, then up the parents.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

private:
    friend class Engine;
    friend class Transform;
    friend class Component;

    GameObject(Engine& engine, std::string name);
    Component& Attach(std::unique_ptr<Component> component);
    template <class T, class F>
    bool VisitTree(bool includeInactive, F&& f) const;

    Engine* _engine;
    Scene* _scene = nullptr;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _isTemplate = false;
    bool _suspended = false;  // under construction (cloning): no hooks yet
    bool _destroyRequested = false;
    bool _destroying = false;
    std::size_t _storeIndex = 0;  // place in the engine's object store
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    if constexpr (std::is_copy_constructible_v<T>) {
        component->_cloner = [](const Component& c) -> Component* { return new T(static_cast<const T&>(c)); };
    }
    T& ref = *component;
    Attach(std::move(component));
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components)
        if (!c->_destroying)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components)
        if (!c->_destroying)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T, class F>
bool GameObject::VisitTree(bool includeInactive, F&& f) const {
    if (!includeInactive && !_activeInHierarchy && !_isTemplate) return false;
    for (const auto& c : _components)
        if (!c->_destroying)
            if (auto* t = dynamic_cast<T*>(c.get()))
                if (f(t)) return true;
    for (Transform* child : _transform.children())
        if (child->gameObject().VisitTree<T>(includeInactive, f)) return true;
    return false;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitTree<T>(includeInactive, [&](T* t) { return (found = t) != nullptr; });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitTree<T>(includeInactive, [&](T* t) {
        out.push_back(t);
        return false;
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = &_transform; t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if (!includeInactive && !go._activeInHierarchy && !go._isTemplate) continue;
        if (T* c = go.GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
