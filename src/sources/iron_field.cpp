#include "sources/iron_field.h"

#include "sources/iron_mine.h"
#include "sources/source_field.h"

void IronField::Awake() {
    IronMineGrid = SourceField::LayOut(IronMineTemplate.get(), transform(), GridSize, Spacing, RandomizeMultiplier,
                                       RandomizePositions);
}
