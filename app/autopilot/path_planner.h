#pragma once
// Finds a way on the ground around solid boxes, as a player picks a way around what stands in
// the way: a grid search over the floor (cells of 0.5 m), then the corners that a straight line
// can skip. Positions are ground coordinates: x and world z.

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace Autopilot {

// A box seen from above, world x and z, in metres.
struct GroundBox {
    engine::Vector2 min;
    engine::Vector2 max;
};

class PathPlanner {
public:
    static constexpr float kCell = 0.5f;      // metres per grid cell
    static constexpr float kMargin = 4.0f;    // metres of open ground searched around what is known
    static constexpr int kMostCells = 40000;  // a larger search area is refused (the way is then straight)

    // The boxes to walk around, each kept `clearance` metres away from (the walker's radius and
    // some room).
    void SetObstacles(const std::vector<GroundBox>& boxes, float clearance);

    // The corners of a way from `from` to `to`, ending with `to`; just `to` when the straight
    // line is free or no way is found. Valid until the next call.
    const std::vector<engine::Vector2>& Plan(engine::Vector2 from, engine::Vector2 to);

    // Whether the straight line between the points keeps clear of every box.
    bool Clear(engine::Vector2 a, engine::Vector2 b) const;

private:
    bool Blocked(engine::Vector2 p) const;
    bool Search(engine::Vector2 from, engine::Vector2 to);

    std::vector<GroundBox> _boxes;  // grown by the clearance
    std::vector<engine::Vector2> _way;
    // Search state, kept to be reused.
    std::vector<float> _cost;
    std::vector<std::int32_t> _parent;
    std::vector<std::uint8_t> _state;                   // 0 unseen, 1 open, 2 closed, 3 blocked
    std::vector<std::pair<float, std::int32_t>> _open;  // a binary heap
    std::vector<engine::Vector2> _cells;
};

}  // namespace Autopilot
