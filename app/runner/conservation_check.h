#pragma once
// The runner's --check: after a frame, every pooled item (resources, clothing, bills, customers)
// is in exactly one place, and the balance is what it was when the check began plus the money
// credited less the money paid since (as the money counter tallies them).
//
// An item's places are its pool, a carried stack, a machine's input or output pile, a checkout's
// counter, a cash pile and a customer line. A switched-on item in none of them is on the ground,
// in a customer's hands or in flight, which is fine; a switched-off item must be in its pool and
// nowhere else (on a stack, where a hidden stack keeps it, it may be off as well).

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"

namespace Runner {

class ConservationCheck {
public:
    // The balance from now on is measured against the balance now.
    void BeginMoney(engine::Engine& engine);
    bool watchingMoney() const { return _watchingMoney; }

    // Empty when everything is where it should be; otherwise the first problem found, naming
    // the item and its places, or the amounts.
    std::optional<std::string> Verify(engine::Engine& engine);

private:
    struct Place {
        const engine::Component* owner;  // the stack, machine, checkout, pile, line or null for a pool
        const char* what;                // "input pile", "its pool", ...
        int index;                       // pile number, or -1
    };
    struct Seen {
        const engine::Component* item = nullptr;
        std::vector<Place> places;
    };

    void Note(const engine::Component* item, Place place);
    std::optional<std::string> VerifyItems(engine::Engine& engine);
    std::optional<std::string> VerifyMoney(engine::Engine& engine);
    static std::string Describe(const engine::Component& item);
    static std::string Describe(const Place& place);

    std::unordered_map<std::uint64_t, Seen> _seen;     // by instance id; reused frame to frame
    std::vector<const engine::Component*> _items;      // in scene order
    std::vector<const engine::Component*> _templates;  // clothing that machines copy
    bool _watchingMoney = false;
    double _startBalance = 0;
    double _startCredited = 0;  // the counter's tallies when the money check began
    double _startPaid = 0;
};

// The player's balance as the store keeps it.
double Balance(engine::Engine& engine);

}  // namespace Runner
