#pragma once
// A built-in player for headless runs and end-to-end tests. It plays only as a finger on the
// screen would: it taps the controls of the screen that shows (start, next level, try again) and
// steers the character with the floating joystick by pressing, dragging (the drag's direction
// relative to the camera's heading is the way to walk) and releasing, on the engine's Input. It
// sees only what a player sees (Sight): where things are, what stacks, piles and counters hold,
// the balance and the screens. It never calls a handler, presses a button in code or moves
// anything itself.
//
// It harvests the resources that the machines take, picks them up, feeds the machines, waits for
// and picks up clothing, sells it at the checkout of its kind, collects the cash and walks around
// whatever solid stands in its way (and around the purchase panels it does not mean to pay, and
// the trashcan, unless its load is of no use to any machine: then it throws the load away). It
// stands on the purchase panels whose price the balance covers (the one under a tutorial arrow
// first, else the nearest), hires at the hiring points where a worker for hire stands by tapping
// the hire button, and walks into the zone that completes the level once it shows and it has
// sold every kind of clothing the machines make (that a checkout takes). Machines that wait for
// the same resource take turns (the one fed longest ago first) and share a load; what the level
// still asks for (clothing of a kind not sold there yet, and a machine that makes it or has stood
// still for a while) comes before more of what has been sold. Call Act() once before every frame.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "autopilot/path_planner.h"
#include "autopilot/sight.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace Autopilot {

struct Options {
    // False: it only taps the start control (a player who starts the level and watches).
    bool play = true;
    int menuFrames = 30;  // frames a screen's control shows before it is tapped (a player's pause)
    int lookEvery = 6;    // frames between two looks at the level; steering runs every frame
    // False: it never walks into the zone that completes the level (a benchmark that holds the
    // busiest stretch of a level).
    bool finish = true;
};

class Autopilot {
public:
    explicit Autopilot(engine::Engine& engine, Options options = {});
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    // Looks, decides and feeds this frame's pointer input; call before each engine step.
    void Act();

    // What it is doing now, in a few words ("harvesting", "selling", ...).
    const char* activity() const;
    int taps() const { return _taps; }
    const Sight& sight() const { return _sight; }

    // The joystick drag, in screen pixels, that walks the character along the ground direction
    // `direction` (world x, z) when the camera is turned `cameraYaw` degrees about the vertical.
    static engine::Vector2 DragFor(engine::Vector2 direction, float cameraYaw);

private:
    enum class Task { None, Harvest, PickUp, Feed, TakeClothes, Sell, CollectCash, Buy, Hire, Finish, Trash, Wait };
    struct Goal {
        Task task = Task::None;
        std::uint64_t id = 0;  // what it works at
        int index = 0;         // the output pile, or the clothing kind sold
        engine::Vector2 at;    // where to stand
        float within = 0.3f;   // metres from `at` that count as there
        // Feeding: the carried resources of each kind (by ResourceType) held back for other
        // machines that stand still for them; the feed ends when only these are left.
        std::array<int, 3> keep{};
    };

    void Screens();
    void Play();
    bool Done() const;
    void Choose();
    void Steer();
    void SetGoal(Task task, std::uint64_t id, int index, engine::Vector2 at, float within);
    bool ChooseUnlock();  // a panel to buy, a worker to hire or the finish; false when none
    // A machine to take the load to; `anyTime`: whatever the load, else only a load worth the
    // trip. False when none.
    // `dueOnly`: only the machines due their turn (Due).
    bool ChooseFeed(bool anyTime, bool harvestable, bool dueOnly = false);
    void HireWhenThere();
    void GiveUp(int frames);
    void Press(engine::Vector2 drag);
    void Release();

    bool Avoided(std::uint64_t id) const;
    bool Needed(ResourceType type) const;
    bool Starving(ResourceType type) const;       // a machine's pile of it is empty, and none is carried
    bool WaitedFor(ResourceType type) const;      // a machine due its turn has an empty pile of it
    bool Unsold(Clothing::ClothType type) const;  // a checkout takes it, and none was sold on this level
    bool MakesUnsold(const Sight::Machine& machine) const;
    // It makes a kind not sold here yet, or has stood still (an input empty) for a while.
    bool Due(const Sight::Machine& machine) const;
    void NoteWorkingMachines();  // when each machine last had something in every input
    int Feedable() const;        // carried resources that some machine input has room for
    bool Takes(const Sight::Machine& machine, bool emptyInputOnly) const;  // has room for something carried
    int LastFed(std::uint64_t machine) const;  // the frame of its last feed; the lowest int when never
    const Sight::Machine* FindMachine(std::uint64_t id) const;
    const Sight::Panel* FindPanel(std::uint64_t id) const;
    bool Arrowed(engine::Vector2 place) const;  // a tutorial arrow points at it

    engine::Engine& _engine;
    Options _options;
    Sight _sight;
    PathPlanner _planner;
    Goal _goal;
    std::vector<engine::Vector2> _way;
    std::size_t _wayIndex = 0;
    int _frame = 0;
    int _goalFrames = 0;     // frames spent on the goal
    int _plannedFrame = -1;  // when the way was last planned
    engine::Vector2 _progressAt;
    int _progressFrame = 0;
    int _stuck = 0;
    std::vector<std::pair<std::uint64_t, int>> _avoid;    // what not to go for, until that frame
    std::vector<GroundBox> _obstacles;                    // what the way goes around; reused
    std::vector<std::pair<std::uint64_t, int>> _fed;      // machines fed on this level, and when last
    std::vector<std::pair<std::uint64_t, int>> _working;  // machines seen, and when last working
    bool _heldBack = false;     // the last feed left part of the load for machines that wait for it
    long long _panelPrice = 0;  // the goal panel's price when last lower
    int _panelFrame = 0;        // and when that was
    bool _pressed = false;
    engine::Vector2 _touch;  // where the thumb went down
    int _controlFrames = 0;  // frames a screen control has shown
    int _taps = 0;
    int _tapFrames = 0;                // frames until the last tap has landed
    std::array<bool, 4> _soldKinds{};  // by Clothing::ClothType, sold on this level
};

}  // namespace Autopilot
