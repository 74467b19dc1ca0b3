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

void Broadphase::Clear() {
    _boxes.clear();
    _ids.clear();
    _static.clear();
    _sameOwners = _sameStatics = true;
}

void Broadphase::Add(const Aabb& box, bool isStatic, std::uint64_t id) {
    // Compared with what the grid was built from while the box is at hand: a static box that
    // changed makes the grid stale, a change of owner or of kind the sweep order too.
    const std::size_t i = _boxes.size();
    if (i >= _built.size() || _built[i].id != id || _built[i].isStatic != isStatic)
        _sameOwners = false;
    else if (isStatic && !Same(_built[i].box, box))
        _sameStatics = false;
    _boxes.push_back(box);
    _ids.push_back(id);
    _static.push_back(isStatic ? 1 : 0);
}

void Broadphase::Resize(std::size_t count) {
    if (count == _boxes.size()) return;
    constexpr float inf = std::numeric_limits<float>::infinity();
    _boxes.resize(count, {Vector3::one() * inf, Vector3::one() * -inf});
    _ids.resize(count, 0);
    _static.resize(count, 0);
    _sameOwners = false;
}

void Broadphase::Set(std::size_t i, const Aabb& box, bool isStatic, std::uint64_t id) {
    assert(i < _boxes.size() && "box out of range");
    if (_ids[i] != id || (_static[i] != 0) != isStatic)
        _sameOwners = false;
    else if (isStatic && !Same(_boxes[i], box))
        _sameStatics = false;
    _boxes[i] = box;
    _ids[i] = id;
    _static[i] = isStatic ? 1 : 0;
}

void Broadphase::Reserve(std::size_t count) {
    _boxes.reserve(count);
    _ids.reserve(count);
    _static.reserve(count);
    _kind.reserve(count);
    _built.reserve(count);
    _scratch.reserve(2 * count);  // a box's largest side, or its two ends along an axis
    _statics.reserve(count);
    _large.reserve(count);
    _spans.reserve(count);
}

void Broadphase::Build() {
    const std::size_t n = _boxes.size();
    const bool sameMovers = _sameOwners && n == _built.size(), sameStatics = sameMovers && _sameStatics;
    _kind.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        if (!_static[i]) _kind[i] = Finite(_boxes[i]) ? kGrid : kUnused;
    if (!sameStatics) BuildGrid();
    Sweep(sameMovers);
    _sameOwners = _sameStatics = true;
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

    PlaceGrid();

    // Counting sort of the static boxes' cells: linear in the entries, where a comparison sort is not.
    _statics.clear();
    _large.clear();
    const std::size_t cells =
        static_cast<std::size_t>(_dims[0]) * static_cast<std::size_t>(_dims[1]) * static_cast<std::size_t>(_dims[2]);
    _starts.assign(cells + 1, 0);
    auto inside = [this](const Aabb& b) {
        for (int axis = 0; axis < 3; ++axis) {
            const float end = _origin[axis] + _cell * static_cast<float>(_dims[axis]);
            if (b.lo[axis] < _origin[axis] || b.hi[axis] > end) return false;
        }
        return true;
    };
    for (std::uint32_t i = 0; i < n; ++i) {
        if (!_static[i]) continue;
        const Aabb& b = _boxes[i];
        if (!Finite(b)) {
            _kind[i] = kUnused;
            continue;
        }
        _statics.push_back(i);
        const Cells c = CellsOf(b);
        if (c.count() > kMaxCellsPerBox || !inside(b)) {
            _kind[i] = kLarge;
            _large.push_back(i);
            continue;
        }
        _kind[i] = kGrid;
        for (int x = c.x0; x <= c.x1; ++x)
            for (int y = c.y0; y <= c.y1; ++y)
                for (int z = c.z0; z <= c.z1; ++z) ++_starts[CellIndex(x, y, z) + 1];
    }
    for (std::size_t cell = 0; cell < cells; ++cell) _starts[cell + 1] += _starts[cell];
    _entries.resize(_starts[cells]);
    // Scatter with a moving cursor per cell, then restore the starts.
    for (const std::uint32_t i : _statics) {
        if (_kind[i] != kGrid) continue;
        const Cells c = CellsOf(_boxes[i]);
        for (int x = c.x0; x <= c.x1; ++x)
            for (int y = c.y0; y <= c.y1; ++y)
                for (int z = c.z0; z <= c.z1; ++z) _entries[_starts[CellIndex(x, y, z)]++] = i;
    }
    for (std::size_t cell = cells; cell > 0; --cell) _starts[cell] = _starts[cell - 1];
    _starts[0] = 0;
    _entryBoxes.resize(_entries.size());
    for (std::size_t k = 0; k < _entries.size(); ++k) _entryBoxes[k] = _boxes[_entries[k]];
}

void Broadphase::PlaceGrid() {
    // Per axis, the span between the 2nd and the 98th percentile of the static boxes' corners,
    // widened by a tenth of it and a cell on each side: boxes far out (a stray object at a great
    // distance) do not stretch the grid over empty space; they are tested one by one instead.
    Vector3 lo, hi;
    for (int axis = 0; axis < 3; ++axis) {
        _scratch.clear();
        for (std::size_t i = 0; i < _boxes.size(); ++i)
            if (_static[i] && Finite(_boxes[i])) {
                _scratch.push_back(_boxes[i].lo[axis]);
                _scratch.push_back(_boxes[i].hi[axis]);
            }
        if (_scratch.empty()) {
            lo[axis] = hi[axis] = 0;
            continue;
        }
        auto at = [this](double share) {
            auto it = _scratch.begin() + static_cast<std::ptrdiff_t>(share * static_cast<double>(_scratch.size() - 1));
            std::nth_element(_scratch.begin(), it, _scratch.end());
            return *it;
        };
        // Kept within a range where differences stay finite.
        constexpr float kReach = 1e15f;
        const float p0 = std::clamp(at(0.02), -kReach, kReach), p1 = std::clamp(at(0.98), -kReach, kReach);
        const float margin = (p1 - p0) * 0.1f + _cell;
        lo[axis] = p0 - margin;
        hi[axis] = p1 + margin;
    }
    // At most about four cells per static box: a coarser cell where the region asks for more.
    const double budget = 4.0 * static_cast<double>(_scratch.size() / 2) + 64;
    for (;;) {
        double total = 1;
        for (int axis = 0; axis < 3; ++axis) {
            const double count = std::ceil(std::max(0.0f, hi[axis] - lo[axis]) / _cell);
            _dims[axis] = static_cast<int>(std::clamp(count, 1.0, 65536.0));
            total *= _dims[axis];
        }
        if (total <= budget) break;
        _cell *= 1.5f;
    }
    _inverseCell = 1.0f / _cell;
    _origin = lo;
}

void Broadphase::Sweep(bool sameMovers) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    auto span = [this](std::uint32_t i) {
        return _kind[i] == kUnused ? Span{{Vector3::one() * inf, Vector3::one() * -inf}, i} : Span{_boxes[i], i};
    };
    auto byLo = [](const Span& a, const Span& b) { return a.box.lo.x < b.box.lo.x; };
    if (!sameMovers) {
        _spans.clear();
        for (std::uint32_t i = 0; i < _boxes.size(); ++i)
            if (!_static[i]) _spans.push_back(span(i));
        std::sort(_spans.begin(), _spans.end(), byLo);
        return;
    }
    for (Span& s : _spans) s = span(s.index);
    // Insertion sort: the order of the last build is nearly right. Boxes that jumped far (placed
    // anew) make it give way to a full sort.
    std::size_t budget = 8 * _spans.size() + 64;
    for (std::size_t i = 1; i < _spans.size(); ++i) {
        const Span s = _spans[i];
        std::size_t j = i;
        for (; j > 0 && byLo(s, _spans[j - 1]) && budget > 0; --j, --budget) _spans[j] = _spans[j - 1];
        _spans[j] = s;
        if (budget == 0) {
            std::sort(_spans.begin(), _spans.end(), byLo);
            return;
        }
    }
}

void Broadphase::PrefetchStarts(const Aabb& b) const {
    if (!(b.lo.x <= b.hi.x)) return;
    const Cells c = CellsOf(b);
    if (c.count() > kMaxCellsPerBox) return;
    for (int x = c.x0; x <= c.x1; ++x)
        for (int y = c.y0; y <= c.y1; ++y) __builtin_prefetch(&_starts[CellIndex(x, y, c.z0)]);
}

void Broadphase::PrefetchEntries(const Aabb& b) const {
    if (!(b.lo.x <= b.hi.x)) return;
    const Cells c = CellsOf(b);
    if (c.count() > kMaxCellsPerBox) return;
    for (int x = c.x0; x <= c.x1; ++x)
        for (int y = c.y0; y <= c.y1; ++y) {
            const std::size_t row = CellIndex(x, y, 0);
            const std::uint32_t first = _starts[row + static_cast<std::size_t>(c.z0)];
            const std::uint32_t end = _starts[row + static_cast<std::size_t>(c.z1) + 1];
            // The boxes of a row of cells lie together; a few lines cover most rows.
            const char* from = reinterpret_cast<const char*>(_entryBoxes.data() + first);
            const char* to = reinterpret_cast<const char*>(_entryBoxes.data() + end);
            for (int line = 0; line < 4 && from < to; ++line, from += 64) __builtin_prefetch(from);
        }
}

}  // namespace engine::detail
