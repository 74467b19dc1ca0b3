#pragma once
// Small pieces for building a kind's template in code.

#include <string>
#include <utility>

#include "platform/core/engine.h"

namespace engine::level {

// A new child of `parent`, placed at `localPosition` under it.
inline GameObject& AddChild(Engine& engine, GameObject& parent, std::string name, Vector3 localPosition) {
    GameObject& child = engine.CreateObject(std::move(name), &parent.transform());
    child.transform().SetLocalPosition(localPosition);
    return child;
}

}  // namespace engine::level
