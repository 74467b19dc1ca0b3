#include "platform/physics/broadphase.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine::detail {
namespace {

bool Finite(const Aabb& b) {
    return std::isfinite(b.lo.x) && std::isfinite(b.lo.y) && std::isfinite(b.lo.z) && std::isfinite(b.hi.x) &&
           std::isfinite(b.hi.y) && std::isfinite(b.hi.z) && b.lo.x <= b.hi.x && b.lo.y <= b.hi.y && b.lo.z <= b.hi.z;
}

// Bit for bit, so that a box that is not a number still compares equal to itself.
bool Same(const Aabb& a, const Aabb& b) { return std::memcmp(&a, &b, sizeof(Aabb)) == 0; }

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

std::int64_t Broadphase::CellsOf(const Aabb& b) const {
    return std::int64_t{Coordinate(b.hi.x) - Coordinate(b.lo.x) + 1} * (Coordinate(b.hi.y) - Coordinate(b.lo.y) + 1) *
           (Coordinate(b.hi.z) - Coordinate(b.lo.z) + 1);
}

void Broadphase::Clear() {
    _boxes.clear();
    _ids.clear();
    _static.clear();
}

void Broadphase::Add(const Aabb& box, bool isStatic, std::uint64_t id) {
    _boxes.push_back(box);
    _ids.push_back(id);
    _static.push_back(isStatic ? 1 : 0);
}

void Broadphase::Build() {
    const std::size_t n = _boxes.size();
    // What changed since the last build: a static box (the grid is stale), or which boxes move
    // (the sweep order is stale).
    bool sameStatics = n == _built.size(), sameMovers = sameStatics;
    for (std::size_t i = 0; i < n && sameMovers; ++i) {
        const Built& b = _built[i];
        if (b.id != _ids[i] || b.isStatic != (_static[i] != 0))
            sameStatics = sameMovers = false;
        else if (b.isStatic && !Same(b.box, _boxes[i]))
            sameStatics = false;
    }
    _kind.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        if (!_static[i]) _kind[i] = Finite(_boxes[i]) ? kGrid : kUnused;
    if (!sameStatics) BuildGrid();
    Sweep(sameMovers);
}

void Broadphase::BuildGrid() {
    ++_gridBuilds;
    const std::size_t n = _boxes.size();
    _built.resize(n);
    for (std::size_t i = 0; i < n; ++i) _built[i] = {_boxes[i], _ids[i], _static[i] != 0};

    // Cell size: the median of the boxes' largest sides, so that a few huge boxes (floors) do
    // not make the cells coarse for everything else. Moving boxes count too: they look the
    // cells up.
    _scratch.clear();
    for (std::size_t i = 0; i < n; ++i) {
        if (!Finite(_boxes[i])) continue;
        const Vector3 size = _boxes[i].hi - _boxes[i].lo;
        _scratch.push_back(std::max({size.x, size.y, size.z}));
    }
    if (!_scratch.empty()) {
        auto mid = _scratch.begin() + static_cast<std::ptrdiff_t>(_scratch.size() / 2);
        std::nth_element(_scratch.begin(), mid, _scratch.end());
        _cell = std::max(*mid * 2.0f, 1e-3f);
    }
    _inverseCell = 1.0f / _cell;

    _unsorted.clear();
    _statics.clear();
    _large.clear();
    for (std::uint32_t i = 0; i < n; ++i) {
        if (!_static[i]) continue;
        const Aabb& b = _boxes[i];
        if (!Finite(b)) {
            _kind[i] = kUnused;
            continue;
        }
        _statics.push_back(i);
        if (CellsOf(b) > kMaxCellsPerBox) {
            _kind[i] = kLarge;
            _large.push_back(i);
            continue;
        }
        _kind[i] = kGrid;
        const int x0 = Coordinate(b.lo.x), y0 = Coordinate(b.lo.y), z0 = Coordinate(b.lo.z);
        const int x1 = Coordinate(b.hi.x), y1 = Coordinate(b.hi.y), z1 = Coordinate(b.hi.z);
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                for (int z = z0; z <= z1; ++z) _unsorted.push_back({Pack(x, y, z), i});
    }

    // Counting sort into hashed buckets: linear in the entries, where a comparison sort is not.
    _bucketBits = 4;
    while ((std::size_t{1} << _bucketBits) < _unsorted.size()) ++_bucketBits;
    const std::size_t buckets = std::size_t{1} << _bucketBits;
    _starts.assign(buckets + 1, 0);
    for (const Entry& e : _unsorted) ++_starts[BucketOf(e.key) + 1];
    for (std::size_t b = 0; b < buckets; ++b) _starts[b + 1] += _starts[b];
    _entries.resize(_unsorted.size());
    // Scatter with a moving cursor per bucket, then restore the starts.
    for (const Entry& e : _unsorted) _entries[_starts[BucketOf(e.key)]++] = e;
    for (std::size_t b = buckets; b > 0; --b) _starts[b] = _starts[b - 1];
    _starts[0] = 0;
}

void Broadphase::Sweep(bool sameMovers) {
    // A box that takes no part sorts last and meets nothing.
    constexpr float inf = std::numeric_limits<float>::infinity();
    auto span = [this](std::uint32_t i) {
        return _kind[i] == kUnused ? Span{inf, -inf, i} : Span{_boxes[i].lo.x, _boxes[i].hi.x, i};
    };
    auto byLo = [](const Span& a, const Span& b) { return a.lo < b.lo; };
    if (!sameMovers) {
        _spans.clear();
        for (std::uint32_t i = 0; i < _boxes.size(); ++i)
            if (!_static[i]) _spans.push_back(span(i));
        std::sort(_spans.begin(), _spans.end(), byLo);
        return;
    }
    for (Span& s : _spans) s = span(s.box);
    // Insertion sort: the order of the last build is nearly right. Boxes that jumped far (placed
    // anew) make it give way to a full sort.
    std::size_t budget = 8 * _spans.size() + 64;
    for (std::size_t i = 1; i < _spans.size(); ++i) {
        const Span s = _spans[i];
        std::size_t j = i;
        for (; j > 0 && _spans[j - 1].lo > s.lo && budget > 0; --j, --budget) _spans[j] = _spans[j - 1];
        _spans[j] = s;
        if (budget == 0) {
            std::sort(_spans.begin(), _spans.end(), byLo);
            return;
        }
    }
}

}  // namespace engine::detail
