/*
 * Builds the description of a state machine that animators play: parameters, states, transitions
 * and behaviour factories. Each Add method checks its input, logs a refusal and returns false
 * without adding anything, and all of them are refused once an animator has bound the controller.
 * Names are resolved to indices when an entry is added, so states and parameters must be declared
 * before the transitions, default state or behaviours that mention them. Lookups go through hash
 * maps from name hash to index.
 */
#include "platform/animation/animator_controller.h"

#include <cassert>
#include <cmath>

#include "platform/core/log.h"

namespace engine {

namespace {

// Gives each controller a number of its own, by which animators key their reported warnings;
// unlike an address, it does not come back when a controller is freed and another is made.
std::uint64_t s_nextSerial = 1;

// Decides which tests a parameter type allows. A trigger can only be tested for being set, and
// Float has no equality test.
bool ModeFits(AnimatorConditionMode mode, AnimatorControllerParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorControllerParameterType;
    switch (type) {
        case T::Bool:
            return mode == M::If || mode == M::IfNot;
        case T::Trigger:
            return mode == M::If;
        case T::Float:
            return mode == M::Greater || mode == M::Less;
        case T::Int:
            // Everything but the two boolean modes, so Equals and NotEqual are allowed here though
            // not for Float.
            return mode != M::If && mode != M::IfNot;
    }
    // Reached only by a value outside the cases above; such a type fits no mode.
    return false;
}

const char* ModeName(AnimatorConditionMode mode) {
    switch (mode) {
        case AnimatorConditionMode::If:
            return "If";
        case AnimatorConditionMode::IfNot:
            return "IfNot";
        case AnimatorConditionMode::Greater:
            return "Greater";
        case AnimatorConditionMode::Less:
            return "Less";
        case AnimatorConditionMode::Equals:
            return "Equals";
        case AnimatorConditionMode::NotEqual:
            return "NotEqual";
    }
    return "?";
}

}  // namespace

const char* ToString(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Bool:
            return "Bool";
        case AnimatorControllerParameterType::Trigger:
            return "Trigger";
        case AnimatorControllerParameterType::Float:
            return "Float";
        case AnimatorControllerParameterType::Int:
            return "Int";
    }
    return "?";
}

AnimatorController::AnimatorController(std::string name) : _name(std::move(name)), _serial(s_nextSerial++) {}

void AnimatorController::Refuse(const std::string& message) const {
    Log::Error("AnimatorController \"" + _name + "\": " + message);
}

// The text in what completes the logged sentence after "cannot add". A false result has already
// been reported, so callers just return.
bool AnimatorController::CheckEditable(std::string_view what) const {
    if (!_inUse) return true;
    Refuse("cannot add " + std::string(what) + " to a controller that animators already play");
    return false;
}

// Appends the parameter with its default still unset; the typed Add methods then fill it in
// through _parameters.back().
bool AnimatorController::AddParameter(std::string name, AnimatorControllerParameterType type) {
    if (!CheckEditable("parameter \"" + name + "\"")) return false;
    if (name.empty()) {
        Refuse("a parameter needs a name");
        return false;
    }
    const int hash = detail::NameHash(name);
    // Animators address parameters by hash, so two names with equal hashes could not be told apart
    // by id. Both a repeated name and a collision are refused, with different messages.
    if (auto it = _parameterByHash.find(hash); it != _parameterByHash.end()) {
        const std::string& existing = _parameters[it->second].name;
        Refuse(existing == name ? "parameter \"" + name + "\" is declared twice"
                                : "parameter \"" + name + "\" has the same hash as \"" + existing + "\"");
        return false;
    }
    AnimatorControllerParameter p;
    p.name = std::move(name);
    p.nameHash = hash;
    p.type = type;
    // The size before the push is the index of the new entry: the first parameter maps to 0, the
    // second to 1.
    _parameterByHash.emplace(hash, _parameters.size());
    _parameters.push_back(std::move(p));
    return true;
}

bool AnimatorController::AddBool(std::string name, bool defaultValue) {
    if (!AddParameter(std::move(name), AnimatorControllerParameterType::Bool)) return false;
    // The last entry is the new parameter only because AddParameter succeeded; after a refusal
    // this would overwrite the default of an earlier one.
    _parameters.back().defaultBool = defaultValue;
    return true;
}

bool AnimatorController::AddTrigger(std::string name) {
    // There is no default to store, since a trigger starts unset.
    return AddParameter(std::move(name), AnimatorControllerParameterType::Trigger);
}

bool AnimatorController::AddFloat(std::string name, float defaultValue) {
    if (!AddParameter(std::move(name), AnimatorControllerParameterType::Float)) return false;
    _parameters.back().defaultFloat = defaultValue;
    return true;
}

bool AnimatorController::AddInt(std::string name, int defaultValue) {
    if (!AddParameter(std::move(name), AnimatorControllerParameterType::Int)) return false;
    _parameters.back().defaultInt = defaultValue;
    return true;
}

bool AnimatorController::AddState(std::string name, AnimatorStateOptions options) {
    if (!CheckEditable("state \"" + name + "\"")) return false;
    if (name.empty()) {
        Refuse("a state needs a name");
        return false;
    }
    const int hash = detail::NameHash(name);
    if (auto it = _stateByHash.find(hash); it != _stateByHash.end()) {
        const std::string& existing = _states[it->second].name;
        Refuse(existing == name ? "state \"" + name + "\" is declared twice"
                                : "state \"" + name + "\" has the same hash as \"" + existing + "\"");
        return false;
    }
    // Written as a negated comparison so that NaN is caught too, as any comparison with NaN is
    // false. Zero and negative lengths fail here as well, and infinity is left to the second test.
    // Unlike the refusals above, a bad length or speed is logged and replaced, and the state is
    // still added.
    if (!(options.length > 0) || !std::isfinite(options.length)) {
        Refuse("state \"" + name + "\" has length " + std::to_string(options.length) + "; using 1 s");
        options.length = 1;
    }
    // Zero and negative speeds are finite and are kept.
    if (!std::isfinite(options.speed)) {
        Refuse("state \"" + name + "\" has a speed that is not a number; using 1");
        options.speed = 1;
    }
    AnimatorState s;
    s.nameHash = hash;
    // The state "Idle" gets the hash of "Base Layer.Idle" here, besides the hash of its bare name.
    // It must be computed before the name is moved away below.
    s.fullPathHash = detail::NameHash("Base Layer." + name);
    s.name = std::move(name);
    s.speed = options.speed;
    s.length = options.length;
    s.loop = options.loop;
    // Hashed before the next line moves the tag out of the options.
    s.tagHash = detail::NameHash(options.tag);
    s.tag = std::move(options.tag);
    _stateByHash.emplace(hash, _states.size());
    _states.push_back(std::move(s));
    // Grows in step with _states, so one state index is valid in both lists, even for a state
    // without behaviours.
    _behaviours.emplace_back();
    return true;
}

bool AnimatorController::SetDefaultState(std::string_view name) {
    if (!CheckEditable("a default state")) return false;
    auto index = FindState(name);
    if (!index) {
        Refuse("default state \"" + std::string(name) + "\" does not exist");
        return false;
    }
    // Kept as an index, which stays valid because later states are appended behind it.
    _defaultState = *index;
    return true;
}

bool AnimatorController::AddTransition(std::string_view from, std::string_view to,
                                       std::vector<AnimatorCondition> conditions, AnimatorTransitionOptions options) {
    auto source = FindState(from);
    if (!source) {
        // If the controller is already in use, CheckEditable logs that and the unknown-state
        // message is skipped, so a failed call gives one error and not two.
        if (CheckEditable("a transition")) Refuse("transition from unknown state \"" + std::string(from) + "\"");
        return false;
    }
    return AddTransitionFrom(source, to, std::move(conditions), options);
}

bool AnimatorController::AddAnyStateTransition(std::string_view to, std::vector<AnimatorCondition> conditions,
                                               AnimatorTransitionOptions options) {
    // An empty source marks a transition that may start from any state.
    return AddTransitionFrom(std::nullopt, to, std::move(conditions), options);
}

bool AnimatorController::AddTransitionFrom(std::optional<std::size_t> from, std::string_view to,
                                           std::vector<AnimatorCondition> conditions,
                                           AnimatorTransitionOptions options) {
    if (!CheckEditable("a transition")) return false;
    auto destination = FindState(to);
    if (!destination) {
        Refuse("transition to unknown state \"" + std::string(to) + "\"");
        return false;
    }
    // The exit time is checked only when the transition uses it; otherwise it is stored as given.
    if (options.hasExitTime && !std::isfinite(options.exitTime)) {
        Refuse("transition to \"" + std::string(to) + "\" has an exit time that is not a number");
        return false;
    }
    // Assembled in a local and pushed only after every condition has passed, so a refusal halfway
    // leaves no partial transition behind. An empty condition list is accepted.
    AnimatorStateTransition t;
    t.source = from;
    t.destination = *destination;
    t.options = options;
    for (const AnimatorCondition& c : conditions) {
        auto index = FindParameter(detail::NameHash(c.parameter));
        // FindParameter compares hashes only, so the name is compared here to reject a different
        // name with the same hash.
        if (!index || _parameters[*index].name != c.parameter) {
            Refuse("transition to \"" + std::string(to) + "\" tests unknown parameter \"" + c.parameter + "\"");
            return false;
        }
        const AnimatorControllerParameterType type = _parameters[*index].type;
        if (!ModeFits(c.mode, type)) {
            Refuse("transition to \"" + std::string(to) + "\" tests " + ToString(type) + " parameter \"" + c.parameter +
                   "\" with " + ModeName(c.mode));
            return false;
        }
        // Runs parallel to the conditions: entry k is the parameter that condition k tests, so
        // evaluating a transition needs no lookup by name.
        t.parameterIndices.push_back(*index);
    }
    // Moved only now, because the loop above still reads the conditions.
    t.conditions = std::move(conditions);
    _transitions.push_back(std::move(t));
    return true;
}

bool AnimatorController::AddBehaviour(std::string_view state, BehaviourFactory factory) {
    if (!CheckEditable("a behaviour")) return false;
    auto index = FindState(state);
    if (!index) {
        Refuse("behaviour for unknown state \"" + std::string(state) + "\"");
        return false;
    }
    // Animator::Bind calls each factory without testing it, so an empty one has to be stopped
    // here.
    if (!factory) {
        Refuse("behaviour for state \"" + std::string(state) + "\" has no factory");
        return false;
    }
    // Stores the factory and not a behaviour: each animator calls it to get an instance of its
    // own. Several may be added to one state, and they are run in the order added.
    _behaviours[*index].push_back(std::move(factory));
    return true;
}

std::optional<std::size_t> AnimatorController::defaultState() const {
    // Without states, index 0 would name nothing, so callers get an empty result to handle.
    if (_states.empty()) return std::nullopt;
    return _defaultState;
}

// Matches the hash alone, because callers may have only an id; those with a name must compare it
// themselves.
std::optional<std::size_t> AnimatorController::FindParameter(int nameHash) const {
    auto it = _parameterByHash.find(nameHash);
    if (it == _parameterByHash.end()) return std::nullopt;
    return it->second;
}

// Unlike FindParameter this has the name at hand, so it rejects a hash match with another name.
std::optional<std::size_t> AnimatorController::FindState(std::string_view name) const {
    auto it = _stateByHash.find(detail::NameHash(name));
    if (it == _stateByHash.end() || _states[it->second].name != name) return std::nullopt;
    return it->second;
}

const std::vector<AnimatorController::BehaviourFactory>& AnimatorController::behaviourFactories(
    std::size_t state) const {
    // The caller must pass an index below the state count; the assert vanishes when NDEBUG is
    // defined, and the access below is unchecked.
    assert(state < _behaviours.size() && "state index out of range");
    return _behaviours[state];
}

}  // namespace engine
