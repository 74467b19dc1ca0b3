#pragma once
// One cell of a laid-out field. `GridCell<T>` records the item placed in it; the plain
// `GridCell<>` records only a position (the pasture's own grid).

#include "platform/core/math.h"
#include "platform/core/object.h"

// A size in whole cells: x columns, y rows.
struct Vector2Int {
    int x = 0;
    int y = 0;
};

template <class T = void>
class GridCell {
public:
    // The item placed in the cell; reads empty once the item is destroyed.
    engine::Handle<T> Object;
    // Where the item was placed, world units.
    engine::Vector3 WorldPosition;
    // Not changed by the grid; free for its users.
    bool IsEmpty = true;

    GridCell(T* obj, engine::Vector3 worldPosition) : Object(obj), WorldPosition(worldPosition) {}
};

template <>
class GridCell<void> {
public:
    engine::Vector3 WorldPosition;
    bool IsEmpty = true;

    explicit GridCell(engine::Vector3 worldPosition) : WorldPosition(worldPosition) {}
};
