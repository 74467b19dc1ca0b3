#pragma once
// An iron field: a grid of rock mines laid out around this object when it is created.

#include <memory>

#include "foundation/grid/grid_cell.h"
#include "foundation/grid/grid_controller.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/level/kinds_fwd.h"

class IronMine;

class IronField : public engine::Component {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    // One mine per cell; made at creation.
    std::unique_ptr<GridController<IronMine>> IronMineGrid;
    // Its object name is the name of the pool the mines come from.
    engine::Handle<IronMine> IronMineTemplate;
    Vector2Int GridSize{2, 2};  // mines along world x and along world z
    float Spacing = 3;          // world units between neighbouring mines
    // Largest random shift of a mine along x and z, in units of Spacing.
    float RandomizeMultiplier = 0.2f;
    bool RandomizePositions = false;

    IronField() = default;
    // A copy takes the editor values; its mines are laid out when it wakes.
    IronField(const IronField& other)
        : Component(other),
          IronMineTemplate(other.IronMineTemplate),
          GridSize(other.GridSize),
          Spacing(other.Spacing),
          RandomizeMultiplier(other.RandomizeMultiplier),
          RandomizePositions(other.RandomizePositions) {}

protected:
    void Awake() override;
};
