/*
 * On waking, the field hands its template and editor values to SourceField::LayOut and keeps the
 * grid of mines that comes back.
 */
#include "sources/iron_field.h"

#include "foundation/grid/grid_fields.h"
#include "platform/level/kinds.h"
#include "sources/iron_mine.h"
#include "sources/source_field.h"

void IronField::Awake() {
    IronMineGrid = SourceField::LayOut(IronMineTemplate.get(), transform(), GridSize, Spacing, RandomizeMultiplier,
                                       RandomizePositions);
}

void IronField::RegisterKind(engine::level::Kinds& kinds) {
    // Level files give at least one mine per side and no negative spacing; the random shift has no
    // limits here.
    kinds.Register<IronField>("IronField")
        .Field("IronMineTemplate", &IronField::IronMineTemplate)
        .Field("GridSize", &IronField::GridSize, engine::level::Range{1, 10000})
        .Field("Spacing", &IronField::Spacing, engine::level::Range{0, 10000})
        .Field("RandomizeMultiplier", &IronField::RandomizeMultiplier)
        .Field("RandomizePositions", &IronField::RandomizePositions);
}
