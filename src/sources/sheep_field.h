#pragma once
// A pasture: a rectangle of the level centred on this object, cut into square cells along the
// world axes, on which a fixed number of sheep wander from cell to cell. A cell is reserved when
// a sheep is sent to it and freed when the sheep sets off again.

#include <memory>
#include <vector>

#include "foundation/grid/grid_cell.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/level/kinds_fwd.h"

class Sheep;

class SheepField : public engine::Component {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    using Cell = std::shared_ptr<GridCell<>>;

    // [column along x][row along z]; made at creation.
    std::vector<std::vector<Cell>> GridMap;
    // The pasture's sheep in spawn order.
    std::vector<engine::Handle<Sheep>> SheepList;
    // Sheep are taken from the pool "Sheep".
    engine::Handle<Sheep> SheepTemplate;
    // Width along world x and depth along world z, world units.
    Vector2Int GridSize{10, 10};
    // Half the side of one cell, world units; > 0.
    float Spacing = 1;
    // At most the number of cells.
    int SheepAmount = 4;

    SheepField() = default;
    // A copy takes the editor values; its grid and sheep are made when it wakes.
    SheepField(const SheepField& other)
        : Component(other),
          SheepTemplate(other.SheepTemplate),
          GridSize(other.GridSize),
          Spacing(other.Spacing),
          SheepAmount(other.SheepAmount) {}

    // Frees the cell under `currentGridCellPosition` and reserves a random free cell, which may
    // be the one just freed.
    Cell GetUpdateRandomEmptyGrid(engine::Vector3 currentGridCellPosition);
    // The cell under a world position; positions outside the pasture give the nearest edge cell.
    Cell GetGridCell(engine::Vector3 position) const;
    // Cells that no sheep has reserved.
    const std::vector<Cell>& EmptyCells() const { return _emptyCells; }

protected:
    void Awake() override;

private:
    static constexpr float kSpawnDelay = 0.5f;    // seconds after creation
    static constexpr float kCenterDelay = 0.51f;  // seconds after creation, once the sheep exist

    void Initialize();
    void CreateGrid();
    void SpawnSheeps();
    void SetCenterPositions();
    // Removes and returns a random free cell; throws std::out_of_range when none is free.
    Cell GetRandomEmptyGrid();

    std::vector<Cell> _emptyCells;
    float _gridDiameter = 0;  // side of one cell, world units
    Vector2Int _gridSize;     // columns along x, rows along z
};
