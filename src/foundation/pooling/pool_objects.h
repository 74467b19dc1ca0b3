#pragma once
// How the pooling layer reaches the scene object of an item and copies a template.

#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/core/engine.h"

namespace Pooling::detail {

// The item itself when it is a scene object, the object carrying it when it is a component or a
// transform; nullptr otherwise (and for nullptr).
inline engine::GameObject* SceneObjectOf(const engine::Object* item) {
    if (!item) return nullptr;
    if (auto* go = dynamic_cast<const engine::GameObject*>(item)) return const_cast<engine::GameObject*>(go);
    if (auto* c = dynamic_cast<const engine::Component*>(item)) return &c->gameObject();
    if (auto* t = dynamic_cast<const engine::Transform*>(item)) return &t->gameObject();
    return nullptr;
}

// Gone, or going at the end of this frame: not to be handed out again.
template <class T>
bool IsGoing(const T* item) {
    if (!item) return true;
    if constexpr (std::is_base_of_v<engine::Component, T>)
        if (item->IsBeingDestroyed()) return true;
    const engine::GameObject* go = SceneObjectOf(item);
    return !go || go->IsBeingDestroyed();
}

// A copy of `original` with its whole scene object, named exactly like it, left where the engine
// makes copies (at the root of the active scene). For a component the copy's matching component
// is returned.
template <class T>
T* CloneItem(T& original) {
    if constexpr (std::is_same_v<T, engine::GameObject>) {
        engine::GameObject& copy = original.engine().Instantiate(original);
        copy.name = original.name;
        return &copy;
    } else {
        static_assert(std::is_base_of_v<engine::Component, T>, "pooled items are scene objects or components");
        const engine::GameObject& source = original.gameObject();
        // The copy's component of the same type at the same place among that type's components:
        // components that cannot be copied are left out of a copy, so plain indices can shift.
        const auto originals = source.GetComponents<T>();
        std::size_t ordinal = 0;
        while (ordinal < originals.size() && originals[ordinal] != &original) ++ordinal;
        engine::GameObject& copy = source.engine().Instantiate(source);
        copy.name = source.name;
        const auto copies = copy.GetComponents<T>();
        if (ordinal >= copies.size()) {
            copy.engine().Destroy(copy);
            throw std::runtime_error("Pooling: the copy of \"" + source.name + "\" has no " + typeid(T).name() +
                                     " component");
        }
        return copies[ordinal];
    }
}

}  // namespace Pooling::detail
