/*
 * Plans a walk around axis-aligned ground boxes. Plan first tries the straight line with Clear,
 * and only when that fails does Search run A* on a grid laid over both ends and the boxes. Search
 * leaves its cells in _cells, goal first; Plan turns them round and drops the corners that Clear
 * shows to be needless. The boxes from SetObstacles serve later calls until they are replaced,
 * while the search arrays are refilled on each run.
 */
#include "autopilot/path_planner.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Autopilot {

using engine::Vector2;

void PathPlanner::SetObstacles(const std::vector<GroundBox>& boxes, float clearance) {
    _boxes.clear();
    for (const GroundBox& box : boxes)
        _boxes.push_back({box.min - Vector2(clearance, clearance), box.max + Vector2(clearance, clearance)});
}

// The comparisons are strict, so a point exactly on a grown edge is free; Clear treats edges the
// same way.
bool PathPlanner::Blocked(Vector2 p) const {
    for (const GroundBox& box : _boxes)
        if (p.x > box.min.x && p.x < box.max.x && p.y > box.min.y && p.y < box.max.y) return true;
    return false;
}

// Slab test of the segment against each box.
bool PathPlanner::Clear(Vector2 a, Vector2 b) const {
    const Vector2 d = b - a;
    for (const GroundBox& box : _boxes) {
        // The segment is a + t * d for t from 0 to 1, and enter to leave is the part inside the
        // slabs seen so far. From (0, 0) to (8, 0) with a box of x 2 to 4 and y -1 to 1, x gives
        // 0.25 to 0.5 and y narrows nothing, so the line is blocked.
        float enter = 0, leave = 1;
        bool misses = false;
        for (int axis = 0; axis < 2 && !misses; ++axis) {
            const float start = axis == 0 ? a.x : a.y;
            const float delta = axis == 0 ? d.x : d.y;
            const float lo = axis == 0 ? box.min.x : box.min.y;
            const float hi = axis == 0 ? box.max.x : box.max.y;
            if (std::fabs(delta) < 1e-6f) {
                // Along this axis the line stays at one value, so dividing by delta is avoided and
                // the start alone decides.
                if (start <= lo || start >= hi) misses = true;
                continue;
            }
            float t0 = (lo - start) / delta, t1 = (hi - start) / delta;
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
            // An interval of no length is only a touch, so a line may graze a corner.
            if (enter >= leave) misses = true;
        }
        if (!misses) return false;
    }
    return true;
}

const std::vector<Vector2>& PathPlanner::Plan(Vector2 from, Vector2 to) {
    _way.clear();
    if (Clear(from, to) || !Search(from, to)) {
        _way.push_back(to);
        return _way;
    }
    // _cells runs from the goal back to the start: keep only the corners a straight line needs.
    std::reverse(_cells.begin(), _cells.end());
    // The exact target replaces the centre of the goal's cell. Search returns true only with
    // _cells non-empty, which back() needs.
    _cells.back() = to;
    Vector2 at = from;
    std::size_t i = 0;
    while (i < _cells.size()) {
        // far starts at i, so the next cell is taken even when Clear rejects it, as it does from
        // inside a grown box; the loop therefore advances each time and ends on `to`. The scan
        // goes on past a rejected cell because a later one may be in plain view.
        std::size_t far = i;
        for (std::size_t k = i + 1; k < _cells.size(); ++k)
            if (Clear(at, _cells[k])) far = k;
        _way.push_back(_cells[far]);
        at = _cells[far];
        i = far + 1;
    }
    return _way;
}

bool PathPlanner::Search(Vector2 from, Vector2 to) {
    Vector2 lo(std::min(from.x, to.x), std::min(from.y, to.y));
    Vector2 hi(std::max(from.x, to.x), std::max(from.y, to.y));
    for (const GroundBox& box : _boxes) {
        lo = Vector2(std::min(lo.x, box.min.x), std::min(lo.y, box.min.y));
        hi = Vector2(std::max(hi.x, box.max.x), std::max(hi.y, box.max.y));
    }
    lo -= Vector2(kMargin, kMargin);
    hi += Vector2(kMargin, kMargin);
    // The extra one counts both ends: x from 0 to 3 plus the margins spans 11 m, which is 22 steps
    // and 23 columns.
    const int width = static_cast<int>(std::ceil((hi.x - lo.x) / kCell)) + 1;
    const int depth = static_cast<int>(std::ceil((hi.y - lo.y) / kCell)) + 1;
    if (width * depth > kMostCells) return false;
    const auto centre = [&](int cell) {
        return Vector2(lo.x + kCell * static_cast<float>(cell % width),
                       lo.y + kCell * static_cast<float>(cell / width));
    };
    const auto cellOf = [&](Vector2 p) {
        const int cx = std::clamp(static_cast<int>(std::lround((p.x - lo.x) / kCell)), 0, width - 1);
        const int cz = std::clamp(static_cast<int>(std::lround((p.y - lo.y) / kCell)), 0, depth - 1);
        return cz * width + cx;
    };
    const int cells = width * depth;
    _cost.assign(static_cast<std::size_t>(cells), 0.0f);
    _parent.assign(static_cast<std::size_t>(cells), -1);
    _state.assign(static_cast<std::size_t>(cells), 0);
    for (int c = 0; c < cells; ++c)
        if (Blocked(centre(c))) _state[static_cast<std::size_t>(c)] = 3;
    const int start = cellOf(from), goal = cellOf(to);
    // The walker may stand against a box, and a zone may reach into one's margin.
    _state[static_cast<std::size_t>(start)] = 0;
    _state[static_cast<std::size_t>(goal)] = 0;

    // The straight distance is no longer than any way made of grid steps, so a closed cell need
    // not be opened again.
    const auto heuristic = [&](int c) { return (centre(c) - centre(goal)).magnitude(); };
    // Ties go to the lower cell number, so that the same scene always gives the same way.
    const auto later = [](const std::pair<float, std::int32_t>& a, const std::pair<float, std::int32_t>& b) {
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    };
    _open.clear();
    _open.emplace_back(heuristic(start), start);
    _state[static_cast<std::size_t>(start)] = 1;
    static constexpr int kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    while (!_open.empty()) {
        std::pop_heap(_open.begin(), _open.end(), later);
        const int current = _open.back().second;
        _open.pop_back();
        // A cell reached more cheaply is pushed again and its older entry stays in the heap; that
        // entry is dropped here once the cell is closed.
        if (_state[static_cast<std::size_t>(current)] == 2) continue;
        _state[static_cast<std::size_t>(current)] = 2;
        if (current == goal) {
            _cells.clear();
            // The start is left out, so when both ends share a cell the list is empty, the search
            // reports failure and Plan goes straight.
            for (int c = goal; c != start && c >= 0; c = _parent[static_cast<std::size_t>(c)])
                _cells.push_back(centre(c));
            return !_cells.empty();
        }
        const int cx = current % width, cz = current / width;
        for (const auto& step : kSteps) {
            const int nx = cx + step[0], nz = cz + step[1];
            if (nx < 0 || nz < 0 || nx >= width || nz >= depth) continue;
            const int next = nz * width + nx;
            const std::uint8_t state = _state[static_cast<std::size_t>(next)];
            if (state >= 2) continue;
            // No corner cutting past a blocked cell.
            if (step[0] != 0 && step[1] != 0 &&
                (_state[static_cast<std::size_t>(cz * width + nx)] == 3 ||
                 _state[static_cast<std::size_t>(nz * width + cx)] == 3))
                continue;
            const float cost =
                _cost[static_cast<std::size_t>(current)] + kCell * (step[0] != 0 && step[1] != 0 ? 1.41421356f : 1.0f);
            // An open cell's cost is replaced only by a lower one; an unseen cell's stored 0 is
            // not a real cost and is not compared.
            if (state == 1 && cost >= _cost[static_cast<std::size_t>(next)]) continue;
            _cost[static_cast<std::size_t>(next)] = cost;
            _parent[static_cast<std::size_t>(next)] = current;
            _state[static_cast<std::size_t>(next)] = 1;
            _open.emplace_back(cost + heuristic(next), next);
            std::push_heap(_open.begin(), _open.end(), later);
        }
    }
    return false;
}

}  // namespace Autopilot
