#pragma once
// What a player sees of the game at one moment: where the character and the things of the level
// stand, what the stacks, piles and counters hold, the balance on the money counter, the solid
// things in the way, and which screen shows. Read from the scene without changing anything.
//
// Places are ground coordinates (world x and z). Zones are where standing does something: the
// middle of the trigger zone of a machine, pickup, checkout or cash pile.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "autopilot/path_planner.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "production/clothing.h"
#include "stacks/resource_type.h"
#include "stacks/stack_item.h"

namespace Autopilot {

struct Sight {
    // --- Screens ---------------------------------------------------------------------------
    // Where to tap a control of the screen showing now (start, next level, try again).
    std::optional<engine::Vector2> control;
    // The character shows and no screen control waits: the level is being played.
    bool playing = false;
    // The joystick shows: the character answers the thumb (a tutorial camera pass hides it).
    bool joystick = false;
    // Where to tap the hire button of a hiring point, while it shows.
    std::optional<engine::Vector2> hireButton;
    // An advertisement covers the screen; the game stands still until it closes.
    bool advertisement = false;

    // --- The character ---------------------------------------------------------------------
    engine::Vector2 character;
    float cameraYaw = 0;  // degrees about the vertical axis
    struct Carried {
        int count = 0;
        int limit = 0;
        std::array<int, 3> resources{};  // by ResourceType
        std::array<int, 4> clothes{};    // by Clothing::ClothType
        int Free() const { return limit - count; }
    };
    Carried back;   // raw resources
    Carried hands;  // clothing

    // --- The level -------------------------------------------------------------------------
    struct Source {
        std::uint64_t id;
        engine::Vector2 at;
        ResourceType type;
        bool ready;  // shows what it gives (bolls, wool, ore)
    };
    struct Loose {
        std::uint64_t id;
        engine::Vector2 at;
        ResourceType type;
    };
    struct Input {
        ResourceType type;
        int count;
        int limit;
    };
    struct Output {
        Clothing::ClothType type;
        int count;
        int limit;
        engine::Vector2 zone;
    };
    struct Machine {
        std::uint64_t id = 0;
        engine::Vector2 zone;
        std::vector<Input> inputs;
        std::vector<Output> outputs;
    };
    struct Counter {
        std::uint64_t id;
        Clothing::ClothType type;
        engine::Vector2 zone;
        int count;
        int limit;
    };
    struct Pile {
        std::uint64_t id;
        engine::Vector2 zone;
        int bills;
    };
    struct Panel {
        std::uint64_t id;
        engine::Vector2 zone;
        GroundBox box;    // its square, walked around on the way elsewhere
        long long price;  // as its label shows it
    };
    struct HiringPoint {
        std::uint64_t id;
        engine::Vector2 zone;
        bool forHire;  // a worker for hire stands at it
    };
    std::vector<Source> sources;
    std::vector<Loose> loose;  // resource items lying on the ground
    std::vector<Machine> machines;
    std::vector<Counter> counters;
    std::vector<Pile> piles;
    std::vector<Panel> panels;              // purchase panels with a price left to pay
    std::vector<HiringPoint> hiringPoints;  // open hiring points (their ring shows)
    std::vector<engine::Vector2> arrows;    // where the tutorial's arrows point
    std::vector<Panel> finishes;            // zones that complete the level when walked into (no price)
    std::vector<Panel> trashcans;           // their zones throw the load away (no price)
    std::vector<GroundBox> solids;          // solid things
    std::optional<long long> balance;       // as the money counter shows it

    // Looks at the scene now. The lists keep their storage from one look to the next.
    void Look(engine::Engine& engine);

private:
    // A machine record with the lists of an earlier look, emptied (their storage kept).
    Machine TakeSpareMachine();

    std::vector<Machine> _spareMachines;
    std::vector<const StackItem*> _onPiles;  // resource items on machine piles
    std::vector<const StackItem*> _lying;    // low resource items on no stack
};

}  // namespace Autopilot
