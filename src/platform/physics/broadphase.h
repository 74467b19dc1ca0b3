#pragma once
// Internal: hands out each intersecting pair of axis-aligned boxes once, for a world where most
// boxes lie still from step to step. Each box is static or not; two static boxes never pair (two
// static colliders never report).
//   - The static boxes sit in a uniform grid, rebuilt only when one of them has changed (moved,
//     come or gone) since the last Build. The cell size follows the median box, so that a typical
//     box covers one or two cells along each axis; static boxes spanning very many cells (floors)
//     are kept apart and tested against every other box.
//   - The other boxes are kept sorted along x in the order of the last Build (an insertion sort,
//     nearly linear while they move a little per step), swept against each other, and each looks
//     up the grid cells it covers.
// Allocation-free once its buffers have grown.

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
    void Build();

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
    struct Entry {
        std::uint64_t key;
        std::uint32_t box;
    };
    struct Span {  // a moving box along x, in sweep order
        float lo, hi;
        std::uint32_t box;
    };
    struct Built {  // what the grid was built from, per box
        Aabb box;
        std::uint64_t id;
        bool isStatic;
    };
    static constexpr int kCoordinateLimit = (1 << 20) - 1;  // 21 bits per axis in a key
    static constexpr std::int64_t kMaxCellsPerBox = 512;
    enum : unsigned char { kUnused, kGrid, kLarge };

    int Coordinate(float v) const;
    std::uint64_t KeyOf(Vector3 p) const;
    static std::uint64_t Pack(int x, int y, int z);
    std::size_t BucketOf(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - _bucketBits));
    }
    std::int64_t CellsOf(const Aabb& b) const;
    void BuildGrid();
    void Sweep(bool sameMovers);
    // f(a, b) for each static box b that meets moving box a.
    template <class Wanted, class F>
    void Look(std::uint32_t a, Wanted& wanted, F& f) const;

    std::vector<Aabb> _boxes;
    std::vector<std::uint64_t> _ids;
    std::vector<unsigned char> _static;
    std::vector<unsigned char> _kind;  // per box

    std::vector<Built> _built;
    std::size_t _gridBuilds = 0;
    float _cell = 1;
    float _inverseCell = 1;
    int _bucketBits = 4;
    std::vector<Entry> _entries;  // static boxes grouped by bucket (a hash of the cell), in bucket order
    std::vector<Entry> _unsorted;
    std::vector<std::uint32_t> _starts;  // per bucket, its first entry; one more at the end
    std::vector<std::uint32_t> _statics;  // every usable static box
    std::vector<std::uint32_t> _large;    // static boxes kept out of the grid
    std::vector<float> _scratch;
    std::vector<Span> _spans;  // the moving boxes, sorted by lo
};

template <class Wanted, class F>
void Broadphase::Look(std::uint32_t a, Wanted& wanted, F& f) const {
    const Aabb& boxA = _boxes[a];
    if (CellsOf(boxA) > kMaxCellsPerBox) {
        for (const std::uint32_t b : _statics)
            if (wanted(a, b) && boxA.Intersects(_boxes[b])) f(a, b);
        return;
    }
    const int x0 = Coordinate(boxA.lo.x), y0 = Coordinate(boxA.lo.y), z0 = Coordinate(boxA.lo.z);
    const int x1 = Coordinate(boxA.hi.x), y1 = Coordinate(boxA.hi.y), z1 = Coordinate(boxA.hi.z);
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            for (int z = z0; z <= z1; ++z) {
                const std::uint64_t cell = Pack(x, y, z);
                const std::size_t bucket = BucketOf(cell);
                for (std::size_t k = _starts[bucket], e = _starts[bucket + 1]; k < e; ++k) {
                    if (_entries[k].key != cell) continue;  // another cell hashed into this bucket
                    const std::uint32_t b = _entries[k].box;
                    const Aabb& boxB = _boxes[b];
                    if (!boxA.Intersects(boxB) || !wanted(a, b)) continue;
                    // A pair sharing several cells is reported by the cell holding the low corner
                    // of the boxes' intersection.
                    if (KeyOf(Vector3::Max(boxA.lo, boxB.lo)) != cell) continue;
                    f(a, b);
                }
            }
    for (const std::uint32_t b : _large)
        if (wanted(a, b) && boxA.Intersects(_boxes[b])) f(a, b);
}

template <class Wanted, class F>
void Broadphase::ForEachPair(Wanted&& wanted, F&& f) const {
    // Moving boxes against each other, along the sweep.
    for (std::size_t i = 0; i < _spans.size(); ++i) {
        const Span& s = _spans[i];
        if (_kind[s.box] == kUnused) continue;
        const Aabb& boxA = _boxes[s.box];
        for (std::size_t j = i + 1; j < _spans.size() && _spans[j].lo <= s.hi; ++j) {
            const std::uint32_t b = _spans[j].box;
            if (_kind[b] == kUnused || !boxA.Intersects(_boxes[b]) || !wanted(s.box, b)) continue;
            f(s.box, b);
        }
    }
    // Then each against the static boxes.
    if (_statics.empty()) return;
    for (const Span& s : _spans)
        if (_kind[s.box] != kUnused) Look(s.box, wanted, f);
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
