#pragma once
// A cotton bed: a grid of cotton plants laid out around this object when it is created. The
// recovery delay of all its plants can be changed while the game runs.

#include <memory>

#include "foundation/grid/grid_cell.h"
#include "foundation/grid/grid_controller.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/level/kinds_fwd.h"

class CottonPlant;

class CottonField : public engine::Component {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    // One plant per cell; made at creation.
    std::unique_ptr<GridController<CottonPlant>> CottonPlantGrid;
    // Its object name is the name of the pool the plants come from.
    engine::Handle<CottonPlant> CottonPlantTemplate;
    Vector2Int GridSize{3, 3};  // plants along world x and along world z
    float Spacing = 1.5f;       // world units between neighbouring plants
    // Largest random shift of a plant along x and z, in units of Spacing.
    float RandomizeMultiplier = 0.2f;
    bool RandomizePositions = false;

    CottonField() = default;
    // A copy takes the editor values; its plants are laid out when it wakes.
    CottonField(const CottonField& other)
        : Component(other),
          CottonPlantTemplate(other.CottonPlantTemplate),
          GridSize(other.GridSize),
          Spacing(other.Spacing),
          RandomizeMultiplier(other.RandomizeMultiplier),
          RandomizePositions(other.RandomizePositions) {}

    // Sets RecoverDelay of every plant; a plant already waiting keeps its timer and waits for
    // the new delay.
    void UpdatePlantsRecovery(float recoverDelay);

protected:
    void Awake() override;
};
