/*
 * The laying out is left to SourceField::LayOut, fed with the editor values; the grid it returns
 * is kept, and a new recovery delay later reaches the plants through it.
 */
#include "sources/cotton_field.h"

#include "foundation/grid/grid_fields.h"
#include "platform/level/kinds.h"
#include "sources/cotton_plant.h"
#include "sources/source_field.h"

void CottonField::Awake() {
    CottonPlantGrid = SourceField::LayOut(CottonPlantTemplate.get(), transform(), GridSize, Spacing,
                                          RandomizeMultiplier, RandomizePositions);
}

void CottonField::UpdatePlantsRecovery(float recoverDelay) {
    // Before Awake there is no grid, and a delay given then is not remembered.
    if (!CottonPlantGrid) return;
    // Cells without an entry and entries whose plant is gone are skipped.
    for (const auto& column : CottonPlantGrid->GridMap)
        for (const auto& cell : column)
            if (CottonPlant* plant = cell ? cell->Object.get() : nullptr) plant->RecoverDelay = recoverDelay;
}

void CottonField::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<CottonField>("CottonField")
        .Field("CottonPlantTemplate", &CottonField::CottonPlantTemplate)
        .Field("GridSize", &CottonField::GridSize, engine::level::Range{1, 10000})
        .Field("Spacing", &CottonField::Spacing, engine::level::Range{0, 10000})
        .Field("RandomizeMultiplier", &CottonField::RandomizeMultiplier)
        .Field("RandomizePositions", &CottonField::RandomizePositions);
}
