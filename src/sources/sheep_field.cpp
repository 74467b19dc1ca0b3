/*
 * Builds a grid of cells, places sheep on random free ones and hands out a new cell for each walk.
 * GridMap holds the cells by column and row, while _emptyCells shares the free ones, so cells are
 * compared by pointer. Awake makes the grid at once and leaves spawning and centre setting to two
 * delayed calls, in that order, because the second goes through the SheepList that the first
 * fills.
 */
#include "sources/sheep_field.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/grid/grid_fields.h"
#include "foundation/pooling/pool_shortcuts.h"
#include "foundation/timing/delay_invoker.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/level/kinds.h"
#include "sources/sheep.h"

void SheepField::Awake() {
    Initialize();
    DelayInvoker::DODelay(kSpawnDelay, *this, [this] { SpawnSheeps(); });
    DelayInvoker::DODelay(kCenterDelay, *this, [this] { SetCenterPositions(); });
}

void SheepField::Initialize() {
    // With GridSize 10 and Spacing 1 a cell is 2 wide and a side has 5 of them; with GridSize 5
    // the quotient 2.5 gives 2.
    _gridDiameter = 2 * Spacing;
    // Rounded to the nearest whole cell, a half to the even neighbour.
    _gridSize.x = engine::Mathf::RoundToInt(static_cast<float>(GridSize.x) / _gridDiameter);
    _gridSize.y = engine::Mathf::RoundToInt(static_cast<float>(GridSize.y) / _gridDiameter);
    CreateGrid();
}

void SheepField::CreateGrid() {
    const int columns = std::max(_gridSize.x, 0), rows = std::max(_gridSize.y, 0);
    GridMap.assign(static_cast<std::size_t>(columns), std::vector<Cell>(static_cast<std::size_t>(rows)));
    _emptyCells.clear();
    const engine::Vector3 corner = transform().position() - engine::Vector3{static_cast<float>(GridSize.x) * 0.5f, 0,
                                                                            static_cast<float>(GridSize.y) * 0.5f};
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            // Cell centres start half a cell in from the corner: 5 columns of width 2 have theirs
            // at -4, -2, 0, 2 and 4 from the middle.
            auto cell = std::make_shared<GridCell<>>(corner +
                                                     engine::Vector3{static_cast<float>(i) * _gridDiameter + Spacing, 0,
                                                                     static_cast<float>(j) * _gridDiameter + Spacing});
            GridMap[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = cell;
            _emptyCells.push_back(std::move(cell));
        }
    }
}

void SheepField::SpawnSheeps() {
    for (int i = 0; i < SheepAmount; ++i) {
        // Drawing a cell also reserves it, so no two sheep start on the same one; with more sheep
        // than cells the draw throws.
        const Cell cell = GetRandomEmptyGrid();
        Sheep* sheep = Pooling::PoolShortcuts::Retrieve(SheepTemplate.get(), "Sheep", cell->WorldPosition, false);
        if (!sheep) continue;  // destroyed by its own switch-on hook
        sheep->Field = this;
        SheepList.emplace_back(sheep);
    }
}

void SheepField::SetCenterPositions() {
    for (const auto& handle : SheepList) {
        Sheep* sheep = handle.get();
        if (!sheep) continue;
        sheep->Center = transform().position();
        sheep->Radius = Spacing * static_cast<float>(GridSize.x) * 0.5f;
    }
}

SheepField::Cell SheepField::GetRandomEmptyGrid() {
    if (_emptyCells.empty())
        throw std::out_of_range("SheepField \"" + gameObject().name + "\": no free cell left for a sheep");
    const int index = engine::Random::Range(0, static_cast<int>(_emptyCells.size()));
    Cell cell = _emptyCells[static_cast<std::size_t>(index)];
    _emptyCells.erase(_emptyCells.begin() + index);
    return cell;
}

SheepField::Cell SheepField::GetGridCell(engine::Vector3 position) const {
    if (_gridSize.x <= 0 || _gridSize.y <= 0)
        throw std::out_of_range("SheepField \"" + gameObject().name + "\": the pasture has no cells");
    const engine::Vector3 center = transform().position();
    const auto along = [](float offset, int size, int cells) {
        // For size 10 and 5 cells, offset 0 gives 2.5 and so column 2, and offset 5 gives 5, which
        // the clamp lowers to 4. Clamping before the cast also keeps negative values out of the
        // unsigned index.
        const float at = (offset / static_cast<float>(size) + 0.5f) * static_cast<float>(cells);
        return static_cast<std::size_t>(std::clamp(at, 0.0f, static_cast<float>(cells - 1)));
    };
    return GridMap[along(position.x - center.x, GridSize.x, _gridSize.x)]
                  [along(position.z - center.z, GridSize.y, _gridSize.y)];
}

SheepField::Cell SheepField::GetUpdateRandomEmptyGrid(engine::Vector3 currentGridCellPosition) {
    // Freed before the draw, so the draw finds a cell even when the others are all taken.
    _emptyCells.push_back(GetGridCell(currentGridCellPosition));
    Cell cell = GetRandomEmptyGrid();
    // The freed cell is found by position and may have been free already, which puts it in the
    // list twice. One further entry of the drawn cell is therefore removed as well.
    if (auto again = std::find(_emptyCells.begin(), _emptyCells.end(), cell); again != _emptyCells.end())
        _emptyCells.erase(again);
    return cell;
}

void SheepField::RegisterKind(engine::level::Kinds& kinds) {
    // The lower bound of Spacing keeps _gridDiameter, a divisor in Initialize, above zero.
    kinds.Register<SheepField>("SheepField")
        .Field("SheepTemplate", &SheepField::SheepTemplate)
        .Field("GridSize", &SheepField::GridSize, engine::level::Range{1, 10000})
        .Field("Spacing", &SheepField::Spacing, engine::level::Range{0.01, 10000})
        .Field("SheepAmount", &SheepField::SheepAmount, engine::level::Range{1, 10000});
}
