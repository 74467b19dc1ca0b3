// The autopilot's choices: what to do next, from what the Sight shows and what it remembers of
// the level played (the kinds sold there, the machines fed and when each last worked).

#include <algorithm>
#include <limits>

#include "autopilot/autopilot.h"

namespace Autopilot {
namespace {

using engine::Vector2;

constexpr int kBatch = 4;                      // clothing worth a trip to the machine's output
constexpr int kCashWorthATrip = 9;             // bills worth leaving other work for
constexpr int kStandingStillFrames = 60 * 30;  // a machine with an empty input this long is due its turn
constexpr float kArrowReach = 3;               // metres: a panel this near an arrow is what it points at

// Where each kind of thing is gone to.
Vector2 PlaceOf(const Sight::Source& s) { return s.at; }
Vector2 PlaceOf(const Sight::Loose& l) { return l.at; }
Vector2 PlaceOf(const Sight::Machine& m) { return m.zone; }
Vector2 PlaceOf(const Sight::Counter& c) { return c.zone; }
Vector2 PlaceOf(const Sight::Pile& p) { return p.zone; }
Vector2 PlaceOf(const Sight::HiringPoint& p) { return p.zone; }
Vector2 PlaceOf(const Sight::Panel& p) { return p.zone; }

template <class List, class Key>
auto Nearest(const List& list, Vector2 from, Key usable) -> decltype(&*list.begin()) {
    decltype(&*list.begin()) best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& entry : list) {
        if (!usable(entry)) continue;
        const float d = Vector2::Distance(from, PlaceOf(entry));
        if (d < bestDistance) {
            bestDistance = d;
            best = &entry;
        }
    }
    return best;
}

}  // namespace

bool Autopilot::Avoided(std::uint64_t id) const {
    return std::any_of(_avoid.begin(), _avoid.end(), [id](const auto& entry) { return entry.first == id; });
}

bool Autopilot::Needed(ResourceType type) const {
    // Before any machine stands, whatever grows is worth carrying (the tutorial asks for a load).
    if (_sight.machines.empty()) return true;
    // Otherwise as much as the machines' piles of its kind have room for, less what is carried.
    int room = 0;
    for (const Sight::Machine& machine : _sight.machines)
        for (const Sight::Input& input : machine.inputs)
            if (input.type == type) room += input.limit - input.count;
    return room > _sight.back.resources[static_cast<std::size_t>(type)];
}

bool Autopilot::Starving(ResourceType type) const {
    if (_sight.back.resources[static_cast<std::size_t>(type)] > 0) return false;
    for (const Sight::Machine& machine : _sight.machines)
        for (const Sight::Input& input : machine.inputs)
            if (input.type == type && input.count == 0) return true;
    return false;
}

bool Autopilot::WaitedFor(ResourceType type) const {
    for (const Sight::Machine& machine : _sight.machines)
        if (Due(machine) && !Avoided(machine.id))
            for (const Sight::Input& input : machine.inputs)
                if (input.type == type && input.count == 0) return true;
    return false;
}

bool Autopilot::Unsold(Clothing::ClothType type) const {
    return !_soldKinds[static_cast<std::size_t>(type)] &&
           std::any_of(_sight.counters.begin(), _sight.counters.end(),
                       [type](const Sight::Counter& c) { return c.type == type; });
}

bool Autopilot::MakesUnsold(const Sight::Machine& machine) const {
    return std::any_of(machine.outputs.begin(), machine.outputs.end(),
                       [this](const Sight::Output& output) { return Unsold(output.type); });
}

bool Autopilot::Due(const Sight::Machine& machine) const {
    if (MakesUnsold(machine)) return true;
    const auto working =
        std::find_if(_working.begin(), _working.end(), [&](const auto& entry) { return entry.first == machine.id; });
    return working != _working.end() && _frame - working->second > kStandingStillFrames;
}

void Autopilot::NoteWorkingMachines() {
    for (const Sight::Machine& machine : _sight.machines) {
        const bool working = std::none_of(machine.inputs.begin(), machine.inputs.end(),
                                          [](const Sight::Input& input) { return input.count == 0; });
        auto seen = std::find_if(_working.begin(), _working.end(),
                                 [&](const auto& entry) { return entry.first == machine.id; });
        if (seen == _working.end())
            _working.emplace_back(machine.id, _frame);  // standing still counts from when it shows
        else if (working)
            seen->second = _frame;
    }
}

int Autopilot::Feedable() const {
    int feedable = 0;
    for (std::size_t type = 0; type < _sight.back.resources.size(); ++type) {
        bool room = false;
        for (const Sight::Machine& machine : _sight.machines)
            for (const Sight::Input& input : machine.inputs)
                if (static_cast<std::size_t>(input.type) == type && input.count < input.limit) room = true;
        if (room) feedable += _sight.back.resources[type];
    }
    return feedable;
}

bool Autopilot::Takes(const Sight::Machine& machine, bool emptyInputOnly) const {
    return std::any_of(machine.inputs.begin(), machine.inputs.end(), [&](const Sight::Input& input) {
        return input.count < input.limit && _sight.back.resources[static_cast<std::size_t>(input.type)] > 0 &&
               (!emptyInputOnly || input.count == 0);
    });
}

int Autopilot::LastFed(std::uint64_t machine) const {
    for (const auto& [id, frame] : _fed)
        if (id == machine) return frame;
    return std::numeric_limits<int>::min();
}

bool Autopilot::Arrowed(Vector2 place) const {
    return std::any_of(_sight.arrows.begin(), _sight.arrows.end(),
                       [place](Vector2 arrow) { return Vector2::Distance(arrow, place) <= kArrowReach; });
}

bool Autopilot::ChooseUnlock() {
    const Sight& s = _sight;
    const Vector2 at = s.character;
    // A hire costs a tap and an advertisement: a worker for hire is taken first.
    if (const auto* point =
            Nearest(s.hiringPoints, at, [&](const Sight::HiringPoint& p) { return p.forHire && !Avoided(p.id); })) {
        SetGoal(Task::Hire, point->id, 0, point->zone, 0.5f);
        return true;
    }
    // The panels the balance pays for: the one under the tutorial's arrow, else the nearest.
    const Sight::Panel* best = nullptr;
    for (const Sight::Panel& panel : s.panels) {
        if (!s.balance || panel.price > *s.balance || Avoided(panel.id)) continue;
        if (!best || (Arrowed(panel.zone) && !Arrowed(best->zone)) ||
            (Arrowed(panel.zone) == Arrowed(best->zone) &&
             Vector2::Distance(at, panel.zone) < Vector2::Distance(at, best->zone)))
            best = &panel;
    }
    if (best) {
        if (best->id != _goal.id) {
            _panelPrice = best->price;
            _panelFrame = _frame;
        }
        SetGoal(Task::Buy, best->id, 0, best->zone, 0.4f);
        return true;
    }
    if (!_options.finish) return false;
    // The level ends once every kind of clothing that the machines make, and a checkout takes,
    // has been sold here.
    if (std::any_of(s.machines.begin(), s.machines.end(), [this](const Sight::Machine& m) { return MakesUnsold(m); }))
        return false;
    if (const auto* finish = Nearest(s.finishes, at, [](const Sight::Panel&) { return true; })) {
        SetGoal(Task::Finish, finish->id, 0, finish->zone, 0.2f);
        return true;
    }
    return false;
}

bool Autopilot::ChooseFeed(bool anyTime, bool harvestable, bool dueOnly) {
    const Sight& s = _sight;
    if (Feedable() == 0) {
        _heldBack = false;
        return false;
    }
    // Resources on the back to a machine input with room: a machine with nothing left of what is
    // carried is worth a trip with half a load of what the machines take (a load nobody has room
    // for weighs nothing here), or with what the last feed held back for it.
    const auto worthATrip = [&](const Sight::Machine& m) {
        if (Avoided(m.id) || !Takes(m, false) || (dueOnly && !Due(m))) return false;
        const bool starving = Takes(m, true) && (_heldBack || 2 * Feedable() >= s.back.limit);
        return anyTime || starving || s.back.Free() <= 0 || !harvestable;
    };
    // A machine with an empty pile of what is carried first, the one fed longest ago of those, so
    // that machines waiting for the same resource take turns; else the nearest with room.
    const Sight::Machine* machine = nullptr;
    for (const Sight::Machine& m : s.machines) {
        if (!Takes(m, true) || !worthATrip(m)) continue;
        if (!machine || LastFed(m.id) < LastFed(machine->id) ||
            (LastFed(m.id) == LastFed(machine->id) &&
             Vector2::Distance(s.character, m.zone) < Vector2::Distance(s.character, machine->zone)))
            machine = &m;
    }
    if (!machine) machine = Nearest(s.machines, s.character, worthATrip);
    if (!machine) return false;

    // Other machines standing still for a carried resource get their share of it: what this one
    // has some of already is all held back for them, else it gets an even share.
    std::array<int, 3> keep{};
    for (std::size_t type = 0; type < keep.size(); ++type) {
        const int carried = s.back.resources[type];
        if (carried == 0) continue;
        int waiting = 0;
        for (const Sight::Machine& other : s.machines)
            if (&other != machine && !Avoided(other.id))
                for (const Sight::Input& input : other.inputs)
                    if (static_cast<std::size_t>(input.type) == type && input.count == 0) ++waiting;
        if (waiting == 0) continue;
        const bool hasSome = std::any_of(machine->inputs.begin(), machine->inputs.end(), [&](const Sight::Input& i) {
            return static_cast<std::size_t>(i.type) == type && i.count > 0;
        });
        keep[type] = hasSome ? carried : carried - (carried + waiting) / (waiting + 1);
    }
    SetGoal(Task::Feed, machine->id, 0, machine->zone, 0.5f);
    _goal.keep = keep;
    _heldBack = std::any_of(keep.begin(), keep.end(), [](int held) { return held > 0; });
    return true;
}

void Autopilot::Choose() {
    const Sight& s = _sight;
    const Vector2 at = s.character;
    NoteWorkingMachines();
    auto set = [this](Task task, std::uint64_t id, int index, Vector2 where, float within) {
        SetGoal(task, id, index, where, within);
    };

    // 1. Clothing in the hands goes to a checkout of its kind with room on the counter.
    for (std::size_t type = 0; type < s.hands.clothes.size(); ++type) {
        if (s.hands.clothes[type] == 0) continue;
        const auto* counter = Nearest(s.counters, at, [&](const Sight::Counter& c) {
            return static_cast<std::size_t>(c.type) == type && c.count < c.limit && !Avoided(c.id);
        });
        if (counter) return set(Task::Sell, counter->id, static_cast<int>(type), counter->zone, 0.4f);
    }
    if (ChooseUnlock()) return;

    // Clothing waiting at a machine's output: worth the trip once there is a batch, or when the
    // machine has nothing left to make more from; a kind not sold here yet, whatever the amount.
    auto takeClothes = [&](bool anyAmount, bool unsoldOnly = false) {
        if (s.hands.Free() <= 0) return false;
        for (const Sight::Machine& machine : s.machines) {
            if (Avoided(machine.id)) continue;
            bool starved = false;
            for (const Sight::Input& input : machine.inputs) starved = starved || input.count == 0;
            for (std::size_t k = 0; k < machine.outputs.size(); ++k) {
                const Sight::Output& output = machine.outputs[k];
                if (output.count == 0 || (unsoldOnly && !Unsold(output.type))) continue;
                if (!anyAmount && !unsoldOnly && output.count < std::min(kBatch, s.hands.Free()) && !starved) continue;
                set(Task::TakeClothes, machine.id, static_cast<int>(k), output.zone, 0.3f);
                return true;
            }
        }
        return false;
    };
    const bool harvestable =
        std::any_of(s.sources.begin(), s.sources.end(),
                    [&](const Sight::Source& src) { return src.ready && Needed(src.type) && !Avoided(src.id); }) ||
        !s.loose.empty();
    auto cash = [&](int atLeast) {
        const auto* pile =
            Nearest(s.piles, at, [&](const Sight::Pile& p) { return p.bills >= atLeast && !Avoided(p.id); });
        if (!pile) return false;
        set(Task::CollectCash, pile->id, 0, pile->zone, 0.4f);
        return true;
    };
    // A load that no machine has room for goes into the trashcan, so that the back is free for
    // what the machines want: when it fills the back, or half of it while a machine stands still
    // for something that can be had.
    auto throwAway = [&](bool halfALoad) {
        if (s.hands.count > 0 || s.back.count == 0 || Feedable() > 0) return false;
        if (halfALoad) {
            const bool wanted =
                std::any_of(s.loose.begin(), s.loose.end(),
                            [&](const Sight::Loose& l) { return Starving(l.type) && !Avoided(l.id); }) ||
                std::any_of(s.sources.begin(), s.sources.end(), [&](const Sight::Source& src) {
                    return src.ready && Starving(src.type) && !Avoided(src.id);
                });
            if (!wanted || 2 * s.back.count < s.back.limit) return false;
        } else if (s.back.Free() > 0) {
            return false;
        }
        const auto* can = Nearest(s.trashcans, at, [&](const Sight::Panel& t) { return !Avoided(t.id); });
        if (!can) return false;
        set(Task::Trash, can->id, 0, can->zone, 0.4f);
        return true;
    };

    // Resources worth fetching: the nearest lying on the ground, else the nearest source.
    auto harvest = [&](const auto& wanted) {
        if (s.back.Free() <= 0) return false;
        if (const auto* item =
                Nearest(s.loose, at, [&](const Sight::Loose& l) { return wanted(l.type) && !Avoided(l.id); })) {
            set(Task::PickUp, item->id, 0, item->at, 0.25f);
            return true;
        }
        if (const auto* source = Nearest(s.sources, at, [&](const Sight::Source& src) {
                return src.ready && wanted(src.type) && !Avoided(src.id);
            })) {
            set(Task::Harvest, source->id, 0, source->at, 1.0f);
            return true;
        }
        return false;
    };

    // 2. A pile of cash worth a trip: while the machines and workers keep the counters busy,
    // there is always clothing to carry, and money left lying buys nothing.
    if (cash(kCashWorthATrip)) return;
    if (throwAway(true)) return;  // 3.
    // 4. What the level still asks for comes before more of what has been sold here: clothing of
    // a kind not sold yet, and the machines that are due their turn, which make such a kind or
    // have stood still for a while, fed by the half load (with workers keeping the other machines
    // busy, there is always other clothing to carry).
    if (takeClothes(true, true) || ChooseFeed(false, harvestable, true) ||
        (2 * Feedable() < s.back.limit && harvest([this](ResourceType type) { return WaitedFor(type); })))
        return;
    if (takeClothes(false)) return;              // 5.
    if (ChooseFeed(false, harvestable)) return;  // 6.
    // 7. What a machine stands still for comes first, however far; then whatever has room.
    if (harvest([this](ResourceType type) { return Starving(type); })) return;
    if (harvest([this](ResourceType type) { return Needed(type); })) return;
    if (cash(1)) return;                        // 8.
    if (ChooseFeed(true, harvestable)) return;  // 9.
    if (takeClothes(true)) return;              // 10.
    if (throwAway(false)) return;
    // 11. Nothing to do: wait by the nearest machine's output, where the next thing shows.
    const auto* machine = Nearest(s.machines, at, [](const Sight::Machine&) { return true; });
    const Vector2 where = machine && !machine->outputs.empty() ? machine->outputs.front().zone : at;
    set(Task::Wait, 0, 0, where, 1.0f);
    _goalFrames = 0;
}

}  // namespace Autopilot
