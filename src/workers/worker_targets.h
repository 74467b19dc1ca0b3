#pragma once
// How a worker picks its source: the active one nearest to it in three dimensions, the earlier in
// the field's own order on a tie. Several workers may pick the same source.

#include <limits>

#include "platform/core/math.h"

// Over any list of the field's entries, `toSource` giving the source of an entry (or null).
template <class TSource, class List, class ToSource>
TSource* ClosestActiveSource(const List& entries, engine::Vector3 from, ToSource toSource) {
    TSource* best = nullptr;
    float nearest = std::numeric_limits<float>::infinity();
    for (const auto& entry : entries) {
        TSource* source = toSource(entry);
        if (!source || !source->IsActive) continue;
        const float distance = engine::Vector3::Distance(source->transform().position(), from);
        if (distance < nearest) {
            nearest = distance;
            best = source;
        }
    }
    return best;
}

// The same over the sources of a cotton or iron field's grid, column by column.
template <class TSource, class TGrid>
TSource* ClosestActiveGridSource(const TGrid* grid, engine::Vector3 from) {
    if (!grid) return nullptr;
    return ClosestActiveSource<TSource>(
        grid->GridList, from, [](const auto& cell) -> TSource* { return cell ? cell->Object.get() : nullptr; });
}
