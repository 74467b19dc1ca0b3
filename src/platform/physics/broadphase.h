#pragma once
// Internal: a uniform grid over axis-aligned boxes, rebuilt each physics step, that hands out
// each intersecting pair of boxes once. The cell size follows the median box, so that a typical
// box covers one or two cells along each axis; boxes spanning very many cells are kept apart and
// tested against every other box. Allocation-free once its buffers have grown.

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
    // Filled by the caller before Build(); boxes with a non-finite corner take no part.
    std::vector<Aabb> boxes;

    void Build();
    // Calls f(i, j) once for every pair of built boxes that intersect and for which
    // wanted(i, j) holds (tested first, so it should be cheap).
    template <class Wanted, class F>
    void ForEachPair(Wanted&& wanted, F&& f) const;
    // The same over every pair of boxes, with no grid: the reference.
    template <class Wanted, class F>
    void ForEachPairBruteForce(Wanted&& wanted, F&& f) const;

    float cellSize() const { return _cell; }

private:
    struct Entry {
        std::uint64_t key;
        std::uint32_t box;
    };
    static constexpr int kCoordinateLimit = (1 << 20) - 1;  // 21 bits per axis in a key
    static constexpr std::int64_t kMaxCellsPerBox = 512;

    int Coordinate(float v) const;
    std::uint64_t KeyOf(Vector3 p) const;
    static std::uint64_t Pack(int x, int y, int z);

    float _cell = 1;
    float _inverseCell = 1;
    std::vector<Entry> _entries;  // grouped by bucket (a hash of the cell), in bucket order
    std::vector<Entry> _unsorted;
    std::vector<std::uint32_t> _starts;  // per bucket, its first entry; one more at the end
    std::vector<std::uint32_t> _large;
    enum : unsigned char { kUnused, kGrid, kLarge };
    std::vector<unsigned char> _kind;  // per box
    std::vector<float> _scratch;
};

template <class Wanted, class F>
void Broadphase::ForEachPair(Wanted&& wanted, F&& f) const {
    for (std::size_t bucket = 0; bucket + 1 < _starts.size(); ++bucket) {
        const std::size_t s = _starts[bucket], e = _starts[bucket + 1];
        for (std::size_t i = s; i + 1 < e; ++i) {
            const std::uint64_t cell = _entries[i].key;
            const std::uint32_t a = _entries[i].box;
            const Aabb& boxA = boxes[a];
            for (std::size_t j = i + 1; j < e; ++j) {
                if (_entries[j].key != cell) continue;  // another cell hashed into this bucket
                const std::uint32_t b = _entries[j].box;
                if (!wanted(a, b) || !boxA.Intersects(boxes[b])) continue;
                // A pair sharing several cells is reported by the cell holding the low corner of
                // the boxes' intersection.
                if (KeyOf(Vector3::Max(boxA.lo, boxes[b].lo)) != cell) continue;
                f(a, b);
            }
        }
    }
    for (const std::uint32_t a : _large) {
        for (std::uint32_t b = 0; b < boxes.size(); ++b) {
            // Large boxes meet every grid box here, and each other once.
            if (_kind[b] == kUnused || (_kind[b] == kLarge && b <= a)) continue;
            if (!wanted(a, b) || !boxes[a].Intersects(boxes[b])) continue;
            f(a, b);
        }
    }
}

template <class Wanted, class F>
void Broadphase::ForEachPairBruteForce(Wanted&& wanted, F&& f) const {
    for (std::uint32_t a = 0; a < boxes.size(); ++a) {
        if (_kind[a] == kUnused) continue;
        for (std::uint32_t b = a + 1; b < boxes.size(); ++b) {
            if (_kind[b] == kUnused || !wanted(a, b) || !boxes[a].Intersects(boxes[b])) continue;
            f(a, b);
        }
    }
}

}  // namespace engine::detail
