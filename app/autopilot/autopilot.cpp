#include "autopilot/autopilot.h"

#include <algorithm>
#include <cmath>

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
constexpr int kPanelStallFrames = 60 * 3;  // standing on a panel this long with no price coming off
constexpr int kStepOffFrames = 60 * 2;     // is a step off it for this long, and then back on
constexpr int kAfterHireFrames = 60 * 3;   // a hiring point is left alone this long after a hire
constexpr int kTapFrames = 2;              // frames a tap takes to land: down, then up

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
        if (Vector2::Distance(_sight.character, _goal.at) > _goal.within) _panelFrame = _frame;
        if (_frame - _panelFrame > kPanelStallFrames) GiveUp(kStepOffFrames);
    }
    if (_goal.task == Task::Sell && _sight.hands.clothes[static_cast<std::size_t>(_goal.index)] == 0)
        _soldKinds[static_cast<std::size_t>(_goal.index)] = true;
    if (_goal.task == Task::None || Done()) Choose();
    Steer();
    if (_goal.task == Task::Hire) HireWhenThere();
    // A machine counts as fed once the character stands in its zone (a load that went elsewhere
    // on the way does not).
    if (_goal.task == Task::Feed && Vector2::Distance(_sight.character, _goal.at) <= _goal.within) {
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
    if (_pressed || !_sight.hireButton || Vector2::Distance(_sight.character, _goal.at) > _goal.within) return;
    _engine.input().Tap(*_sight.hireButton);
    ++_taps;
    _tapFrames = kTapFrames;
    _sight.hireButton.reset();  // it goes once the tap lands; the next look tells
    GiveUp(kAfterHireFrames);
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

void Autopilot::Steer() {
    const auto& game = Managers::GameManager::Instance;
    const Players::Player* player = game ? game->player.get() : nullptr;
    if (!player || _goal.task == Task::None) {
        Release();
        return;
    }
    const engine::Vector3 body = player->transform().position();
    const Vector2 at(body.x, body.z);
    if (Vector2::Distance(at, _goal.at) <= _goal.within) {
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
    while (_wayIndex + 1 < _way.size() && Vector2::Distance(at, _way[_wayIndex]) < kWaypointReached) ++_wayIndex;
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
        if (Vector2::Distance(at, _progressAt) < 0.5f && ++_stuck >= 3) {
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
