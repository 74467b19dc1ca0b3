#include "platform/physics/broadphase.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

bool Finite(const Aabb& b) {
    return std::isfinite(b.lo.x) && std::isfinite(b.lo.y) && std::isfinite(b.lo.z) && std::isfinite(b.hi.x) &&
           std::isfinite(b.hi.y) && std::isfinite(b.hi.z) && b.lo.x <= b.hi.x && b.lo.y <= b.hi.y && b.lo.z <= b.hi.z;
}

}  // namespace

int Broadphase::Coordinate(float v) const {
    // Clamped before the conversion: cells beyond the key's range share the outermost cell.
    const float c = std::floor(v * _inverseCell);
    return static_cast<int>(std::clamp(c, -static_cast<float>(kCoordinateLimit), static_cast<float>(kCoordinateLimit)));
}

std::uint64_t Broadphase::Pack(int x, int y, int z) {
    constexpr std::uint64_t mask = (1u << 21) - 1;
    auto field = [](int v) { return static_cast<std::uint64_t>(v + kCoordinateLimit + 1) & mask; };
    return field(x) << 42 | field(y) << 21 | field(z);
}

std::uint64_t Broadphase::KeyOf(Vector3 p) const { return Pack(Coordinate(p.x), Coordinate(p.y), Coordinate(p.z)); }

void Broadphase::Build() {
    const std::size_t n = boxes.size();
    _kind.assign(n, kUnused);
    _unsorted.clear();
    _large.clear();

    // Cell size: the median of the boxes' largest sides, so that a few huge boxes (floors) do
    // not make the cells coarse for everything else.
    _scratch.clear();
    for (std::size_t i = 0; i < n; ++i) {
        if (!Finite(boxes[i])) continue;
        _kind[i] = kGrid;
        const Vector3 size = boxes[i].hi - boxes[i].lo;
        _scratch.push_back(std::max({size.x, size.y, size.z}));
    }
    if (!_scratch.empty()) {
        auto mid = _scratch.begin() + static_cast<std::ptrdiff_t>(_scratch.size() / 2);
        std::nth_element(_scratch.begin(), mid, _scratch.end());
        _cell = std::max(*mid * 2.0f, 1e-3f);
    }
    _inverseCell = 1.0f / _cell;

    for (std::uint32_t i = 0; i < n; ++i) {
        if (_kind[i] == kUnused) continue;
        const Aabb& b = boxes[i];
        const int x0 = Coordinate(b.lo.x), y0 = Coordinate(b.lo.y), z0 = Coordinate(b.lo.z);
        const int x1 = Coordinate(b.hi.x), y1 = Coordinate(b.hi.y), z1 = Coordinate(b.hi.z);
        const std::int64_t cells = std::int64_t{x1 - x0 + 1} * (y1 - y0 + 1) * (z1 - z0 + 1);
        if (cells > kMaxCellsPerBox) {
            _kind[i] = kLarge;
            _large.push_back(i);
            continue;
        }
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                for (int z = z0; z <= z1; ++z) _unsorted.push_back({Pack(x, y, z), i});
    }

    // Counting sort into hashed buckets: linear in the entries, where a comparison sort is not.
    int bits = 4;
    while ((std::size_t{1} << bits) < _unsorted.size()) ++bits;
    const std::size_t buckets = std::size_t{1} << bits;
    auto bucketOf = [bits](std::uint64_t key) {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
    };
    _starts.assign(buckets + 1, 0);
    for (const Entry& e : _unsorted) ++_starts[bucketOf(e.key) + 1];
    for (std::size_t b = 0; b < buckets; ++b) _starts[b + 1] += _starts[b];
    _entries.resize(_unsorted.size());
    // Scatter with a moving cursor per bucket, then restore the starts.
    for (const Entry& e : _unsorted) _entries[_starts[bucketOf(e.key)]++] = e;
    for (std::size_t b = buckets; b > 0; --b) _starts[b] = _starts[b - 1];
    _starts[0] = 0;
}

}  // namespace engine::detail
