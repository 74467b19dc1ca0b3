#pragma once
// For subsystems whose fields refer to components of other subsystems: whether a component type
// is a kind already, so that a reference field is offered only once a designer can place what it
// names.

#include <string>

#include "platform/level/kinds.h"

namespace engine::level {

template <class T>
bool IsKnown(const Kinds& kinds) {
    return kinds.ComponentOfType(typeid(T)) != nullptr;
}

// Registers T with no editor fields unless it is a kind already.
template <class T>
void EnsureKind(Kinds& kinds, std::string name) {
    if (!IsKnown<T>(kinds)) kinds.Register<T>(std::move(name));
}

}  // namespace engine::level
