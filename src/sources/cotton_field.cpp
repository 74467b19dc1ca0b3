#include "sources/cotton_field.h"

#include "sources/cotton_plant.h"
#include "sources/source_field.h"

void CottonField::Awake() {
    CottonPlantGrid = SourceField::LayOut(CottonPlantTemplate.get(), transform(), GridSize, Spacing,
                                          RandomizeMultiplier, RandomizePositions);
}

void CottonField::UpdatePlantsRecovery(float recoverDelay) {
    if (!CottonPlantGrid) return;
    for (const auto& column : CottonPlantGrid->GridMap)
        for (const auto& cell : column)
            if (CottonPlant* plant = cell ? cell->Object.get() : nullptr) plant->RecoverDelay = recoverDelay;
}
