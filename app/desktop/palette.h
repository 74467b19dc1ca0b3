#pragma once
// What each kind of object looks like in the desktop client: its colour and how its colliders
// are drawn. The one table of kinds is in palette.cpp; a new kind of object (a machine, a
// checkout, a worker) gets its entry there, matched by component type, tag or name.

#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace Desktop {

enum class Look {
    Solid,      // every collider drawn as a lit solid, triggers included (items, characters)
    Footprint,  // solid colliders as solids, triggers as a flat translucent mark on the floor
    Hidden,     // nothing of the object itself (its children are looked up on their own)
};

struct Kind {
    std::string_view name;
    engine::Color color;  // an alpha under 1 draws the object translucent
    Look look = Look::Footprint;
};

// The kind of an object: the first entry of the table that matches it, else "thing".
const Kind& KindOf(const engine::GameObject& object);

// Every kind in table order, "thing" last (the developer overlay's legend).
const std::vector<const Kind*>& AllKinds();

}  // namespace Desktop
