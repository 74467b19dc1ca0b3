/*
 * Holds the parameter values and the playing state of one animator over a controller that several
 * animators may share. Bind makes this animator's own behaviours and ends in ResetToDefault, which
 * fills the values; both follow construction and a change of controller, and enabling or disabling
 * resets again. Every parameter getter and setter goes through Lookup, which checks existence,
 * name and type and returns a pointer into the values, or null, which makes reads give false or 0
 * and writes do nothing.
 */
#include "platform/animation/animator.h"

#include <cassert>
#include <cmath>
#include <set>
#include <string>
#include <tuple>

#include "platform/animation/animator_service.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

namespace {

using Type = AnimatorControllerParameterType;

// Problems already reported, per controller, parameter and kind of problem: a pool of a hundred
// sheep with the same faulty call reports it once per engine.
using WarningKey = std::tuple<std::uint64_t, int, std::uint8_t, Type>;
struct AnimatorWarnings final : EngineService {
    explicit AnimatorWarnings(Engine&) {}
    std::set<WarningKey> reported;
};
std::set<WarningKey>& Warned() { return Engine::Current().Service<AnimatorWarnings>().reported; }

// A static empty list, so that parameters() can return a reference even without a controller.
const std::vector<AnimatorControllerParameter>& NoParameters() {
    static const std::vector<AnimatorControllerParameter> s_none;
    return s_none;
}

// Bools and triggers share the b field of Value, so Bool access fits both. The reverse does not
// hold: SetTrigger on a Bool parameter is refused as the wrong type.
bool TypeFits(Type access, Type actual) {
    if (access == Type::Bool) return actual == Type::Bool || actual == Type::Trigger;
    return access == actual;
}

// Calls made by id pass an empty name, so the message can only give the number.
std::string Describe(int id, std::string_view name) {
    if (!name.empty()) return "parameter \"" + std::string(name) + "\"";
    return "parameter with id " + std::to_string(id);
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) : _controller(std::move(controller)) {
    Bind();
}

// The service index, hook depth and reset counter are not copied: they start from their
// initializers, so the copy is on no service list until it is enabled itself.
Animator::Animator(const Animator& other) : Component(other), _controller(other._controller), _speed(other._speed) {
    Bind();
}

// The index is negative while the animator is on no service list; one destroyed while listed would
// leave the service a dangling entry.
Animator::~Animator() { assert(_serviceIndex < 0 && "an animator left the world without being disabled"); }

void Animator::Bind() {
    _behaviours.clear();
    _values.clear();
    if (_controller) {
        // From here on the controller refuses additions, because the values and behaviours built
        // below are sized by its parameter and state counts.
        _controller->_inUse = true;
        _behaviours.resize(_controller->states().size());
        for (std::size_t s = 0; s < _behaviours.size(); ++s)
            for (const auto& factory : _controller->behaviourFactories(s)) {
                auto behaviour = factory();
                if (behaviour) {
                    // Only non-null behaviours are kept, so loops over these lists need no null
                    // test.
                    _behaviours[s].push_back(std::move(behaviour));
                } else {
                    Log::Error("AnimatorController \"" + _controller->name() + "\": a behaviour factory of state \"" +
                               _controller->states()[s].name + "\" made nothing");
                }
            }
    }
    ResetToDefault();
}

// Clears _entered without running exit hooks, which is why SetController and OnDisable call
// LeaveState first.
void Animator::ResetToDefault() {
    ++_epoch;
    _entered = false;
    _stateTime = 0;
    _state = 0;
    if (!_controller) return;
    // A controller without states yields 0 here, an index that names no state.
    _state = _controller->defaultState().value_or(0);
    const auto& params = _controller->parameters();
    _values.assign(params.size(), Value{});
    for (std::size_t i = 0; i < params.size(); ++i) {
        // A trigger starts unset, whatever its defaultBool holds.
        _values[i].b = params[i].type == Type::Bool && params[i].defaultBool;
        _values[i].f = params[i].defaultFloat;
        _values[i].i = params[i].defaultInt;
    }
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // The running hook belongs to a behaviour in _behaviours, and Bind would destroy it in the
    // middle of its call.
    if (_hookDepth > 0) {
        Log::Error("Animator: the controller cannot be changed from a state hook", &gameObject());
        return;
    }
    // The exit hooks need the old behaviours, which Bind clears, so this comes before the swap.
    LeaveState();
    _controller = std::move(controller);
    // Lets the missing-controller warning appear once more if the new controller is null.
    _warnedNoController = false;
    Bind();
}

void Animator::OnEnable() {
    // Writes made while switched off (a pooled animator, say) must not reach the next life:
    // a stale trigger would fire in the first frame.
    ResetToDefault();
    engine().Service<detail::AnimatorService>().Add(*this);
}

void Animator::OnDisable() {
    if (auto* service = engine().FindService<detail::AnimatorService>()) service->Remove(*this);
    // Must precede the reset, which clears _entered and would suppress the exit hooks. Parameters
    // written by those hooks are then wiped by the reset.
    LeaveState();
    ResetToDefault();
}

void Animator::SetSpeed(float speed) {
    // A NaN multiplier would turn the state time into NaN for good. Zero and negative speeds pass.
    if (!std::isfinite(speed)) {
        Log::Warning("Animator: speed must be a finite number; kept " + std::to_string(_speed), &gameObject());
        return;
    }
    _speed = speed;
}

// --- Parameters ----------------------------------------------------------------------------

const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
    return _controller ? _controller->parameters() : NoParameters();
}

void Animator::Warn(Problem problem, int id, Type access, const std::string& message) const {
    // emplace reports false for a key already in the set, which ends the repeat. The access type
    // is part of the key: reading a Float parameter as Int and then as Bool warns twice, but a
    // second Int read is silent. The controller is dereferenced, so Lookup deals with a null one
    // beforehand.
    if (!Warned().emplace(_controller->serial(), id, static_cast<std::uint8_t>(problem), access).second) return;
    Log::Warning("Animator: " + message + " in controller \"" + _controller->name() + "\"", &gameObject());
}

const Animator::Value* Animator::Lookup(int id, std::string_view name, Type kind) const {
    if (!_controller) {
        if (!_warnedNoController) {
            _warnedNoController = true;
            Log::Warning("Animator: no controller; " + Describe(id, name) + " ignored", &gameObject());
        }
        return nullptr;
    }
    auto index = _controller->FindParameter(id);
    const auto& params = _controller->parameters();
    // A name that merely shares the hash of a declared parameter is still unknown.
    if (!index || (!name.empty() && params[*index].name != name)) {
        // Passes Bool whatever the access was, so an unknown name is reported once for all kinds:
        // GetFloat("x") followed by SetInteger("x") gives one warning.
        Warn(Problem::Unknown, id, Type::Bool, Describe(id, name) + " does not exist");
        return nullptr;
    }
    const AnimatorControllerParameter& p = params[*index];
    if (!TypeFits(kind, p.type)) {
        Warn(Problem::WrongType, id, kind,
             "parameter \"" + p.name + "\" is a " + ToString(p.type) + ", not a " + ToString(kind));
        return nullptr;
    }
    // Points into _values, which a reset or a new controller refills, so callers use it at once
    // and do not keep it.
    return &_values[*index];
}

bool Animator::GetBool(int id) const {
    const Value* v = Lookup(id, {}, Type::Bool);
    return v && v->b;
}
// The name goes along with its hash so that Lookup can tell apart two names with equal hashes; the
// id overloads cannot make that check.
bool Animator::GetBool(std::string_view name) const {
    const Value* v = Lookup(StringToHash(name), name, Type::Bool);
    return v && v->b;
}
// On a trigger parameter this writes the same flag as SetTrigger and ResetTrigger.
void Animator::SetBool(int id, bool value) {
    if (Value* v = Lookup(id, {}, Type::Bool)) v->b = value;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Lookup(StringToHash(name), name, Type::Bool)) v->b = value;
}

float Animator::GetFloat(int id) const {
    const Value* v = Lookup(id, {}, Type::Float);
    return v ? v->f : 0.0f;
}
float Animator::GetFloat(std::string_view name) const {
    const Value* v = Lookup(StringToHash(name), name, Type::Float);
    return v ? v->f : 0.0f;
}
void Animator::SetFloat(int id, float value) {
    if (Value* v = Lookup(id, {}, Type::Float)) v->f = value;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Lookup(StringToHash(name), name, Type::Float)) v->f = value;
}

int Animator::GetInteger(int id) const {
    const Value* v = Lookup(id, {}, Type::Int);
    return v ? v->i : 0;
}
int Animator::GetInteger(std::string_view name) const {
    const Value* v = Lookup(StringToHash(name), name, Type::Int);
    return v ? v->i : 0;
}
void Animator::SetInteger(int id, int value) {
    if (Value* v = Lookup(id, {}, Type::Int)) v->i = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = Lookup(StringToHash(name), name, Type::Int)) v->i = value;
}

// The trigger is a flag and not a count: two calls before a transition consumes it leave just one
// pending.
void Animator::SetTrigger(int id) {
    if (Value* v = Lookup(id, {}, Type::Trigger)) v->b = true;
}
void Animator::SetTrigger(std::string_view name) {
    if (Value* v = Lookup(StringToHash(name), name, Type::Trigger)) v->b = true;
}
void Animator::ResetTrigger(int id) {
    if (Value* v = Lookup(id, {}, Type::Trigger)) v->b = false;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Lookup(StringToHash(name), name, Type::Trigger)) v->b = false;
}

}  // namespace engine
