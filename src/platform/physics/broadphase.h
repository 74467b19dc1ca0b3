#pragma once
// Internal: hands out each intersecting pair of axis-aligned boxes once, for a world where most
// boxes lie still from step to step. Each box is static or not; two static boxes never pair (two
// static colliders never report).
//   - The static boxes sit in a dense uniform grid over the region where most of them lie,
//     rebuilt only when one of them has changed (moved, come or gone) since the last Build. The
//     cell size follows the median box, so that a typical box covers one or two cells along each
//     axis; static boxes spanning very many cells (floors) or lying far out are kept apart and
//     tested against every other box.
//   - The other boxes are kept sorted along x in the order of the last Build (an insertion sort,
//     nearly linear while they move a little per step), swept against each other, and each looks
//     up the grid cells it covers.
// Allocation-free once its buffers have grown.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace engine::detail {

struct Aabb {
    Vector3 lo, hi;
    bool Intersects(const Aabb& o) const {
        return lo.x <= o.hi.x && o.lo.x <= hi.x && lo.y <= o.hi.y && o.lo.y <= hi.y && lo.z <= o.hi.z && o.lo.z <= hi.z;
    }
};

class Broadphase {
public:
    // Empties the list of boxes; fill it again with Add, then Build.
    void Clear();
    // A box with a non-finite corner takes no part. `id` names the box's owner from one Build to
    // the next (a collider's registration), so that an unchanged static box is known again.
    void Add(const Aabb& box, bool isStatic, std::uint64_t id);
    // Or, in place of Clear and Add: keeps the boxes of the last Build, with room for `count`
    // (new places read as empty until Set), and Set replaces those that have changed.
    void Resize(std::size_t count);
    void Set(std::size_t i, const Aabb& box, bool isStatic, std::uint64_t id);
    void Build();
    // Makes room in every per-box list for `count` boxes, so that later builds with up to that
    // many allocate nothing (the grid's cells and entries excepted, which follow the boxes' extent).
    void Reserve(std::size_t count);

    // Calls f(i, j) once for every pair of built boxes (by their order of Add) that intersect, are
    // not both static, and for which wanted(i, j) holds (a cheap test: it runs for every pair of
    // boxes that intersect).
    template <class Wanted, class F>
    void ForEachPair(Wanted&& wanted, F&& f) const;
    // The same over every pair of boxes, with no grid: the reference.
    template <class Wanted, class F>
    void ForEachPairBruteForce(Wanted&& wanted, F&& f) const;

    std::size_t size() const { return _boxes.size(); }
    float cellSize() const { return _cell; }
    // Builds that had to rebuild the grid of static boxes.
    std::size_t gridBuilds() const { return _gridBuilds; }

private:
    // A moving box in sweep order (by box.lo.x), with the box itself, so that the sweep reads
    // nothing else. A box that takes no part is empty (lo infinite, hi minus infinite): it sorts
    // last and meets nothing.
    struct Span {
        Aabb box;
        std::uint32_t index;
        bool empty() const { return !(box.lo.x <= box.hi.x); }
    };
    struct Built {  // what the grid was built from, per box
        Aabb box;
        std::uint64_t id;
        bool isStatic;
    };
    struct Cells {  // a box's range of cells, clamped to the grid
        int x0, y0, z0, x1, y1, z1;
        std::int64_t count() const { return std::int64_t{x1 - x0 + 1} * (y1 - y0 + 1) * (z1 - z0 + 1); }
    };
    static constexpr std::int64_t kMaxCellsPerBox = 512;
    enum : unsigned char { kUnused, kGrid, kLarge };

    // Cells beyond the grid's edge share the outermost cell.
    int Coordinate(float v, int axis) const {
        const float c = std::floor((v - _origin[axis]) * _inverseCell);
        return static_cast<int>(std::clamp(c, 0.0f, static_cast<float>(_dims[axis] - 1)));
    }
    Cells CellsOf(const Aabb& b) const {
        return {Coordinate(b.lo.x, 0), Coordinate(b.lo.y, 1), Coordinate(b.lo.z, 2),
                Coordinate(b.hi.x, 0), Coordinate(b.hi.y, 1), Coordinate(b.hi.z, 2)};
    }
    std::size_t CellIndex(int x, int y, int z) const {
        return (static_cast<std::size_t>(x) * static_cast<std::size_t>(_dims[1]) + static_cast<std::size_t>(y)) *
                   static_cast<std::size_t>(_dims[2]) +
               static_cast<std::size_t>(z);
    }
    std::size_t CellOf(Vector3 p) const {
        return CellIndex(Coordinate(p.x, 0), Coordinate(p.y, 1), Coordinate(p.z, 2));
    }
    // The region the grid covers: where most static boxes lie, with a margin.
    void PlaceGrid();
    void BuildGrid();
    void Sweep(bool sameMovers);
    // f(a, b) for each static box b that meets moving box a.
    template <class Wanted, class F>
    void Look(const Span& a, Wanted& wanted, F& f) const;
    // Ask for the grid data a box looks up ahead of its turn: the cells' starts, then (once
    // those have arrived) their boxes.
    void PrefetchStarts(const Aabb& b) const;
    void PrefetchEntries(const Aabb& b) const;

    std::vector<Aabb> _boxes;
    std::vector<std::uint64_t> _ids;
    std::vector<unsigned char> _static;
    std::vector<unsigned char> _kind;  // per box

    std::vector<Built> _built;
    // Since the last grid build, so far in this filling (or since the last Build, for Set).
    bool _sameOwners = false, _sameStatics = false;
    std::size_t _gridBuilds = 0;
    float _cell = 1;
    float _inverseCell = 1;
    Vector3 _origin;
    int _dims[3] = {1, 1, 1};
    std::vector<std::uint32_t> _entries;  // static boxes by cell, in cell order
    std::vector<Aabb> _entryBoxes;        // the box of each entry: a cell's boxes lie side by side
    std::vector<std::uint32_t> _starts;   // per cell, its first entry; one more at the end
    std::vector<std::uint32_t> _statics;  // every usable static box
    std::vector<std::uint32_t> _large;    // static boxes kept out of the grid
    std::vector<float> _scratch;
    std::vector<Span> _spans;  // the moving boxes, sorted by lo
};

template <class Wanted, class F>
void Broadphase::Look(const Span& span, Wanted& wanted, F& f) const {
    const std::uint32_t a = span.index;
    const Aabb& boxA = span.box;
    const Cells c = CellsOf(boxA);
    if (c.count() > kMaxCellsPerBox) {
        for (const std::uint32_t b : _statics)
            if (wanted(a, b) && boxA.Intersects(_boxes[b])) f(a, b);
        return;
    }
    for (int x = c.x0; x <= c.x1; ++x)
        for (int y = c.y0; y <= c.y1; ++y) {
            const std::size_t row = CellIndex(x, y, 0);
            for (int z = c.z0; z <= c.z1; ++z) {
                const std::size_t cell = row + static_cast<std::size_t>(z);
                for (std::size_t k = _starts[cell], e = _starts[cell + 1]; k < e; ++k) {
                    const Aabb& boxB = _entryBoxes[k];
                    if (!boxA.Intersects(boxB)) continue;
                    const std::uint32_t b = _entries[k];
                    if (!wanted(a, b)) continue;
                    // A pair sharing several cells is reported by the cell holding the low corner
                    // of the boxes' intersection.
                    if (CellOf(Vector3::Max(boxA.lo, boxB.lo)) != cell) continue;
                    f(a, b);
                }
            }
        }
    for (const std::uint32_t b : _large)
        if (wanted(a, b) && boxA.Intersects(_boxes[b])) f(a, b);
}

template <class Wanted, class F>
void Broadphase::ForEachPair(Wanted&& wanted, F&& f) const {
    const std::size_t n = _spans.size();
    // Moving boxes against each other, along the sweep.
    for (std::size_t i = 0; i < n; ++i) {
        const Span& s = _spans[i];
        if (s.empty()) break;
        for (std::size_t j = i + 1; j < n && _spans[j].box.lo.x <= s.box.hi.x; ++j) {
            const Span& t = _spans[j];
            if (!s.box.Intersects(t.box) || !wanted(s.index, t.index)) continue;
            f(s.index, t.index);
        }
    }
    // Then each against the static boxes. Neighbours along the sweep look up unrelated cells, so
    // the grid data of each is asked for a few boxes ahead.
    if (_statics.empty()) return;
    constexpr std::size_t kStartsAhead = 8, kEntriesAhead = 4;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kStartsAhead < n) PrefetchStarts(_spans[i + kStartsAhead].box);
        if (i + kEntriesAhead < n) PrefetchEntries(_spans[i + kEntriesAhead].box);
        if (_spans[i].empty()) break;
        Look(_spans[i], wanted, f);
    }
}

template <class Wanted, class F>
void Broadphase::ForEachPairBruteForce(Wanted&& wanted, F&& f) const {
    for (std::uint32_t a = 0; a < _boxes.size(); ++a) {
        if (_kind[a] == kUnused) continue;
        for (std::uint32_t b = a + 1; b < _boxes.size(); ++b) {
            if (_kind[b] == kUnused || (_static[a] && _static[b]) || !wanted(a, b) || !_boxes[a].Intersects(_boxes[b]))
                continue;
            f(a, b);
        }
    }
}

}  // namespace engine::detail
