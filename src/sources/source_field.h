#pragma once
// What the cotton field and the iron field share: a grid of pooled sources laid out around the
// field's object when it is created, each told the field's centre and half its width along x.

#include <memory>

#include "foundation/grid/grid_cell.h"
#include "foundation/grid/grid_controller.h"
#include "platform/core/transform.h"

namespace SourceField {

// Lays the grid out (one source per cell, from the pool named after the template) and tells
// every source where the field is.
template <class T>
std::unique_ptr<GridController<T>> LayOut(T* sourceTemplate, engine::Transform& field, Vector2Int gridSize,
                                          float spacing, float randomizeMultiplier, bool randomizePositions) {
    auto grid = std::make_unique<GridController<T>>(sourceTemplate, &field, gridSize, spacing, randomizeMultiplier,
                                                    randomizePositions);
    grid->CreateGrid();
    for (const auto& cell : grid->GridList) {
        T* source = cell->Object.get();
        if (!source) continue;
        source->Center = field.position();
        source->Radius = spacing * static_cast<float>(gridSize.x) * 0.5f;
    }
    return grid;
}

}  // namespace SourceField
