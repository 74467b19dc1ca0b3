#include "autopilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "managers/game/game_manager.h"
#include "platform/camera/screen.h"

namespace Autopilot {
namespace {

using engine::Vector2;

constexpr float kDrag = 96;         // pixels of drag: well inside the joystick's reach
constexpr float kClearance = 0.7f;  // metres kept from solid things: the body's radius and room
constexpr float kWaypointReached = 0.35f;
constexpr int kReplanFrames = 30;       // a way is planned again this often while walking
constexpr int kStuckFrames = 60;        // walking this long without getting 0.5 m further is being stuck
constexpr int kGiveUpFrames = 60 * 15;  // a goal not reached or done in this long is given up
constexpr int kAvoidFrames = 60 * 10;   // and not chosen again for this long
constexpr int kWaitFrames = 30;
constexpr int kBatch = 4;                      // clothing worth a trip to the machine's output
constexpr int kCashWorthATrip = 9;             // bills worth leaving other work for
constexpr int kPanelStallFrames = 60 * 3;      // standing on a panel this long with no price coming off
constexpr int kStepOffFrames = 60 * 2;         // is a step off it for this long, and then back on
constexpr int kAfterHireFrames = 60 * 3;       // a hiring point is left alone this long after a hire
constexpr int kStandingStillFrames = 60 * 30;  // a machine with an empty input this long is due its turn
constexpr int kTapFrames = 2;                  // frames a tap takes to land: down, then up
constexpr float kArrowReach = 3;               // metres: a panel this near an arrow is what it points at

float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }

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
        const float d = Distance(from, PlaceOf(entry));
        if (d < bestDistance) {
            bestDistance = d;
            best = &entry;
        }
    }
    return best;
}

}  // namespace

Autopilot::Autopilot(engine::Engine& engine, Options options) : _engine(engine), _options(options) {}

Vector2 Autopilot::DragFor(Vector2 direction, float cameraYaw) {
    // The character walks along yaw * (right * h + forward * v): turn the direction back.
    const float yaw = cameraYaw * 3.14159265f / 180.0f;
    const float c = std::cos(yaw), s = std::sin(yaw);
    const Vector2 stick(direction.x * c - direction.y * s, direction.x * s + direction.y * c);
    return stick.normalized() * kDrag;
}

const char* Autopilot::activity() const {
    switch (_goal.task) {
        case Task::None:
            return _sight.control ? "at a screen" : "looking around";
        case Task::Harvest:
            return "harvesting";
        case Task::PickUp:
            return "picking up";
        case Task::Feed:
            return "feeding a machine";
        case Task::TakeClothes:
            return "taking clothing";
        case Task::Sell:
            return "selling";
        case Task::CollectCash:
            return "collecting cash";
        case Task::Buy:
            return "buying";
        case Task::Hire:
            return "hiring";
        case Task::Finish:
            return "finishing the level";
        case Task::Trash:
            return "throwing the load away";
        case Task::Wait:
            return "waiting";
    }
    return "";
}

void Autopilot::Act() {
    if (_frame % std::max(1, _options.lookEvery) == 0) _sight.Look(_engine);
    ++_frame;
    Screens();
    if (_options.play) Play();
}

void Autopilot::Screens() {
    if (!_sight.control) {
        _controlFrames = 0;
        return;
    }
    Release();
    _goal = {};
    if (++_controlFrames < _options.menuFrames) return;
    _engine.input().Tap(*_sight.control);
    ++_taps;
    _soldKinds = {};  // a new level, or the same one again
    _fed.clear();
    _working.clear();
    _heldBack = false;
    _controlFrames = 0;
    _sight.control.reset();  // it goes once the tap lands; the next look tells
}

void Autopilot::Play() {
    // An advertisement on the screen, or the joystick gone while the camera shows the way: the
    // thumb rests until the game answers again.
    if (!_sight.playing || _sight.advertisement || !_sight.joystick) {
        Release();
        return;
    }
    // A tap lands over the next two frames; the thumb stays off the screen meanwhile.
    if (_tapFrames > 0) {
        --_tapFrames;
        return;
    }
    std::erase_if(_avoid, [this](const auto& entry) { return entry.second <= _frame; });
    ++_goalFrames;
    if (_goal.task != Task::None && _goalFrames > kGiveUpFrames) GiveUp(kAvoidFrames);
    if (_goal.task == Task::Buy) {
        // A panel that takes nothing while stood on wants to be stepped on again.
        const Sight::Panel* panel = FindPanel(_goal.id);
        if (panel && panel->price < _panelPrice) {
            _panelPrice = panel->price;
            _panelFrame = _frame;
        }
        if (Distance(_sight.character, _goal.at) > _goal.within) _panelFrame = _frame;
        if (_frame - _panelFrame > kPanelStallFrames) GiveUp(kStepOffFrames);
    }
    if (_goal.task == Task::Sell && _sight.hands.clothes[static_cast<std::size_t>(_goal.index)] == 0)
        _soldKinds[static_cast<std::size_t>(_goal.index)] = true;
    if (_goal.task == Task::None || Done()) Choose();
    Steer();
    if (_goal.task == Task::Hire) HireWhenThere();
    // A machine counts as fed once the character stands in its zone (a load that went elsewhere
    // on the way does not).
    if (_goal.task == Task::Feed && Distance(_sight.character, _goal.at) <= _goal.within) {
        auto fed =
            std::find_if(_fed.begin(), _fed.end(), [this](const auto& entry) { return entry.first == _goal.id; });
        if (fed != _fed.end())
            fed->second = _frame;
        else
            _fed.emplace_back(_goal.id, _frame);
    }
}

void Autopilot::GiveUp(int frames) {
    _avoid.emplace_back(_goal.id, _frame + frames);
    _goal = {};
    Release();
}

void Autopilot::HireWhenThere() {
    if (_pressed || !_sight.hireButton || Distance(_sight.character, _goal.at) > _goal.within) return;
    _engine.input().Tap(*_sight.hireButton);
    ++_taps;
    _tapFrames = kTapFrames;
    _sight.hireButton.reset();  // it goes once the tap lands; the next look tells
    GiveUp(kAfterHireFrames);
}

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

bool Autopilot::Starving(ResourceType type, bool dueOnly) const {
    if (_sight.back.resources[static_cast<std::size_t>(type)] > 0) return false;
    for (const Sight::Machine& machine : _sight.machines) {
        if (dueOnly && !Due(machine)) continue;
        for (const Sight::Input& input : machine.inputs)
            if (input.type == type && input.count == 0) return true;
    }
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

const Sight::Machine* Autopilot::FindMachine(std::uint64_t id) const {
    for (const Sight::Machine& machine : _sight.machines)
        if (machine.id == id) return &machine;
    return nullptr;
}

const Sight::Panel* Autopilot::FindPanel(std::uint64_t id) const {
    for (const Sight::Panel& panel : _sight.panels)
        if (panel.id == id) return &panel;
    return nullptr;
}

bool Autopilot::Arrowed(Vector2 place) const {
    return std::any_of(_sight.arrows.begin(), _sight.arrows.end(),
                       [place](Vector2 arrow) { return Distance(arrow, place) <= kArrowReach; });
}

bool Autopilot::Done() const {
    switch (_goal.task) {
        case Task::None:
            return true;
        case Task::Harvest: {
            if (_sight.back.Free() <= 0) return true;
            for (const Sight::Source& source : _sight.sources)
                if (source.id == _goal.id) return !source.ready;
            return true;
        }
        case Task::PickUp: {
            if (_sight.back.Free() <= 0) return true;
            return std::none_of(_sight.loose.begin(), _sight.loose.end(),
                                [this](const Sight::Loose& item) { return item.id == _goal.id; });
        }
        case Task::Feed: {
            const Sight::Machine* machine = FindMachine(_goal.id);
            if (!machine) return true;
            for (const Sight::Input& input : machine->inputs) {
                const auto type = static_cast<std::size_t>(input.type);
                if (input.count < input.limit && _sight.back.resources[type] > _goal.keep[type]) return false;
            }
            return true;
        }
        case Task::TakeClothes: {
            const Sight::Machine* machine = FindMachine(_goal.id);
            if (!machine || _goal.index >= static_cast<int>(machine->outputs.size())) return true;
            return machine->outputs[static_cast<std::size_t>(_goal.index)].count == 0 || _sight.hands.Free() <= 0;
        }
        case Task::Sell: {
            if (_sight.hands.clothes[static_cast<std::size_t>(_goal.index)] == 0) return true;
            for (const Sight::Counter& counter : _sight.counters)
                if (counter.id == _goal.id) return counter.count >= counter.limit;
            return true;
        }
        case Task::CollectCash: {
            for (const Sight::Pile& pile : _sight.piles)
                if (pile.id == _goal.id) return pile.bills == 0;
            return true;
        }
        case Task::Buy: {
            const Sight::Panel* panel = FindPanel(_goal.id);
            return !panel || !_sight.balance || *_sight.balance <= 0;
        }
        case Task::Hire:
            return std::none_of(_sight.hiringPoints.begin(), _sight.hiringPoints.end(),
                                [this](const Sight::HiringPoint& p) { return p.id == _goal.id && p.forHire; });
        case Task::Finish:
            return _sight.finishes.empty();
        case Task::Trash:
            return _sight.back.count == 0 || _sight.hands.count > 0;
        case Task::Wait:
            return _goalFrames >= kWaitFrames;
    }
    return true;
}

void Autopilot::SetGoal(Task task, std::uint64_t id, int index, Vector2 at, float within) {
    if (task != _goal.task || id != _goal.id) {
        _goalFrames = 0;
        _plannedFrame = -1;
        _stuck = 0;
    }
    _goal = {task, id, index, at, within};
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
            (Arrowed(panel.zone) == Arrowed(best->zone) && Distance(at, panel.zone) < Distance(at, best->zone)))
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
             Distance(s.character, m.zone) < Distance(s.character, machine->zone)))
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
    // 3. What the level still asks for comes before more of what has been sold here: clothing of
    // a kind not sold yet, and the machines that are due their turn, which make such a kind or
    // have stood still for a while (with workers keeping the other machines busy, there is always
    // other clothing to carry).
    if (takeClothes(true, true) || ChooseFeed(true, harvestable, true) ||
        harvest([this](ResourceType type) { return Starving(type, true); }))
        return;
    if (takeClothes(false)) return;              // 4.
    if (ChooseFeed(false, harvestable)) return;  // 5.
    if (throwAway(true)) return;
    // 6. What a machine stands still for comes first, however far; then whatever has room.
    if (harvest([this](ResourceType type) { return Starving(type); })) return;
    if (harvest([this](ResourceType type) { return Needed(type); })) return;
    if (cash(1)) return;                        // 7.
    if (ChooseFeed(true, harvestable)) return;  // 8.
    if (takeClothes(true)) return;              // 9.
    if (throwAway(false)) return;
    // 10. Nothing to do: wait by the nearest machine's output, where the next thing shows.
    const auto* machine = Nearest(s.machines, at, [](const Sight::Machine&) { return true; });
    const Vector2 where = machine && !machine->outputs.empty() ? machine->outputs.front().zone : at;
    set(Task::Wait, 0, 0, where, 1.0f);
    _goalFrames = 0;
}

void Autopilot::Steer() {
    const auto& game = Managers::GameManager::Instance;
    const Players::Player* player = game ? game->player.get() : nullptr;
    if (!player || _goal.task == Task::None) {
        Release();
        return;
    }
    const engine::Vector3 body = player->transform().position();
    const Vector2 at(body.x, body.z);
    if (Distance(at, _goal.at) <= _goal.within) {
        Release();
        _stuck = 0;
        return;
    }
    if (_plannedFrame < 0 || _frame - _plannedFrame >= kReplanFrames) {
        // Panels, the trashcan's zone and the finish are walked around, all but the one it means
        // to use.
        _obstacles.assign(_sight.solids.begin(), _sight.solids.end());
        for (const Sight::Panel& panel : _sight.panels)
            if (_goal.task != Task::Buy || panel.id != _goal.id) _obstacles.push_back(panel.box);
        for (const Sight::Panel& can : _sight.trashcans)
            if (_goal.task != Task::Trash || can.id != _goal.id) _obstacles.push_back(can.box);
        for (const Sight::Panel& finish : _sight.finishes)
            if (_goal.task != Task::Finish) _obstacles.push_back(finish.box);
        _planner.SetObstacles(_obstacles, kClearance);
        const auto& way = _planner.Plan(at, _goal.at);
        _way.assign(way.begin(), way.end());
        _wayIndex = 0;
        _plannedFrame = _frame;
    }
    while (_wayIndex + 1 < _way.size() && Distance(at, _way[_wayIndex]) < kWaypointReached) ++_wayIndex;
    const Vector2 next = _way.empty() ? _goal.at : _way[_wayIndex];
    const Vector2 direction = next - at;
    if (direction.magnitude() < 1e-4f) {
        Release();
        return;
    }

    // Stuck against something: look for another way, and give the goal up when that fails too.
    if (!_pressed) {
        _progressAt = at;
        _progressFrame = _frame;
    } else if (_frame - _progressFrame >= kStuckFrames) {
        if (Distance(at, _progressAt) < 0.5f && ++_stuck >= 3) {
            _avoid.emplace_back(_goal.id, _frame + kAvoidFrames);
            _goal = {};
            Release();
            return;
        }
        _plannedFrame = -1;
        _progressAt = at;
        _progressFrame = _frame;
    }
    Press(DragFor(direction, _sight.cameraYaw));
}

void Autopilot::Press(Vector2 drag) {
    engine::Input& input = _engine.input();
    if (!_pressed) {
        // The lower middle of the screen, where a thumb rests.
        _touch = Vector2(static_cast<float>(engine::Screen::width()) * 0.5f,
                         static_cast<float>(engine::Screen::height()) * 0.25f);
        // The joystick shows where the thumb lands: the drag starts with the next frame.
        input.PointerDown(_touch);
        _pressed = true;
        return;
    }
    input.PointerMove(_touch + drag);
}

void Autopilot::Release() {
    if (!_pressed) return;
    _engine.input().PointerUp();
    _pressed = false;
}

}  // namespace Autopilot
