#pragma once
// How a worker picks its source: the active one nearest to it in three dimensions, the earlier in
// the field's own order on a tie. Several workers may pick the same source.

#include <limits>
#include <vector>

#include "platform/core/math.h"

template <class TSource>
TSource* ClosestActiveSource(const std::vector<TSource*>& sources, engine::Vector3 from) {
    TSource* best = nullptr;
    float nearest = std::numeric_limits<float>::infinity();
    for (TSource* source : sources) {
        if (!source || !source->IsActive) continue;
        const float distance = engine::Vector3::Distance(source->transform().position(), from);
        if (distance < nearest) {
            nearest = distance;
            best = source;
        }
    }
    return best;
}

// The sources of a cotton or iron field's grid, column by column.
template <class TSource, class TGrid>
std::vector<TSource*> GridSources(const TGrid* grid) {
    std::vector<TSource*> out;
    if (!grid) return out;
    for (const auto& cell : grid->GridList)
        if (cell) out.push_back(cell->Object.get());
    return out;
}
