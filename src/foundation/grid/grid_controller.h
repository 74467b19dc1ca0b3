#pragma once
// Lays out a rectangular field of pooled items: one copy of a template per cell, centred on a
// parent object along the world x and z axes (the parent's rotation is not used), optionally
// jittered, each turned to a random whole-degree heading about the vertical.
//
//     GridController<CottonPlant> grid(plantTemplate, &transform(), {4, 3}, 1.5f, 0.2f, true);
//     grid.CreateGrid();
//
// Items come from the pool named after the template (Pooling::PoolShortcuts) and are put under the
// parent keeping their world placement. Cells are shared between GridMap and GridList, so marking
// a cell in one shows in the other.

#include <memory>
#include <string>
#include <vector>

#include "foundation/grid/grid_cell.h"
#include "foundation/pooling/pool_shortcuts.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

template <class T>
class GridController {
public:
    using Cell = std::shared_ptr<GridCell<T>>;

    // [column][row]; made by CreateGrid.
    std::vector<std::vector<Cell>> GridMap;
    // The same cells in creation order: column by column, within a column row by row.
    std::vector<Cell> GridList;
    engine::Handle<T> Template;
    // Centre of the field and parent of the items.
    engine::Handle<engine::Transform> Parent;
    // x = columns, y = rows.
    Vector2Int GridWorldSize;
    // Distance between neighbouring cell centres, world units.
    float Spacing = 0;
    // The largest jitter, as a fraction of Spacing.
    float RandomizeMultiplier = 0;
    bool RandomizeInnerSpacing = false;

    GridController(T* tmpl, engine::Transform* parent, Vector2Int gridWorldSize, float spacing,
                   float randomizeMultiplier, bool randomizePositions)
        : Template(tmpl),
          Parent(parent),
          GridWorldSize(gridWorldSize),
          Spacing(spacing),
          RandomizeMultiplier(randomizeMultiplier),
          RandomizeInnerSpacing(randomizePositions) {}

    // Fills the grid; a size of 0 or less in either direction makes no items. Without a template
    // or a parent it logs an error and makes none.
    void CreateGrid() {
        const int columns = GridWorldSize.x > 0 ? GridWorldSize.x : 0;
        const int rows = GridWorldSize.y > 0 ? GridWorldSize.y : 0;
        GridMap.assign(static_cast<std::size_t>(columns), std::vector<Cell>(static_cast<std::size_t>(rows)));
        if (columns == 0 || rows == 0) return;
        T* tmpl = Template.get();
        engine::Transform* parent = Parent.get();
        if (!tmpl || !parent) {
            engine::Log::Error(std::string("GridController: no ") + (tmpl ? "parent" : "template") +
                               " to lay the grid out with; no items made");
            return;
        }
        const std::string poolName = Pooling::PoolShortcuts::SceneObject(tmpl)->name;
        const float halfX = Spacing * static_cast<float>(columns - 1) * 0.5f;
        const float halfZ = Spacing * static_cast<float>(rows - 1) * 0.5f;
        for (int i = 0; i < columns; ++i) {
            for (int j = 0; j < rows; ++j) {
                const engine::Vector3 p = parent->position();
                float rx = 0, rz = 0;
                if (RandomizeInnerSpacing) {
                    rx = engine::Random::Range(-RandomizeMultiplier, RandomizeMultiplier) * Spacing;
                    rz = engine::Random::Range(-RandomizeMultiplier, RandomizeMultiplier) * Spacing;
                }
                const engine::Vector3 c{p.x + Spacing * static_cast<float>(i) - halfX + rx, p.y,
                                        p.z + Spacing * static_cast<float>(j) - halfZ + rz};
                T* item = Pooling::PoolShortcuts::Retrieve(tmpl, poolName, c, false);
                if (!item) continue;  // destroyed by its own switch-on hook
                engine::Transform& placed = Pooling::PoolShortcuts::SceneObject(item)->transform();
                placed.SetParent(parent, true);
                placed.SetRotation(engine::Quaternion::Euler(0, static_cast<float>(engine::Random::Range(0, 360)), 0));
                auto cell = std::make_shared<GridCell<T>>(item, c);
                GridMap[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = cell;
                GridList.push_back(std::move(cell));
            }
        }
    }
};
