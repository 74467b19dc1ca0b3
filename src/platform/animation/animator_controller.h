#pragma once
// The definition of an animation state machine: parameters, states, the transitions between them
// and the state hooks attached to states. Built once (by code now, from level data later) and
// shared read-only by every Animator that plays it: a controller that an animator has taken can no
// longer be changed. Every Add call that refuses its input logs one error naming the controller
// and the offending name, and returns false.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/animation/state_machine_behaviour.h"

namespace engine {

namespace detail {
// 32-bit FNV-1a over the bytes of `text`: the same value on every run and every platform, so
// that ids can be computed once and stored.
constexpr std::int32_t NameHash(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (char c : text) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}
}  // namespace detail

enum class AnimatorControllerParameterType { Bool, Trigger, Float, Int };
const char* ToString(AnimatorControllerParameterType type);

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
    bool defaultBool = false;  // Bool only; a trigger always starts unset
    float defaultFloat = 0;
    int defaultInt = 0;
};

// If / IfNot test a bool (If also tests a trigger); Greater / Less compare a float or an int with
// the threshold; Equals / NotEqual compare an int with it.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorStateOptions {
    float speed = 1;   // multiplier of the animator's own speed; finite
    float length = 1;  // seconds of one pass at speed 1; > 0
    bool loop = false;
    std::string tag{};
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;      // of the name alone
    int fullPathHash = 0;  // of "Base Layer." followed by the name
    float speed = 1;
    float length = 1;
    bool loop = false;
    std::string tag{};
    int tagHash = 0;
};

struct AnimatorTransitionOptions {
    // The transition may fire only once the source state's normalized time reaches exitTime.
    bool hasExitTime = false;
    float exitTime = 1;
    // For transitions from any state: whether it may fire while its destination already plays
    // (re-entering it). Off by default, as a bool condition would otherwise re-enter every frame.
    bool canTransitionToSelf = false;
};

struct AnimatorStateTransition {
    std::optional<std::size_t> source;  // empty: from any state
    std::size_t destination = 0;
    std::vector<AnimatorCondition> conditions;  // all must hold
    std::vector<std::size_t> parameterIndices;  // of each condition's parameter
    AnimatorTransitionOptions options;
};

class AnimatorController {
public:
    using BehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

    explicit AnimatorController(std::string name = "AnimatorController");
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    const std::string& name() const { return _name; }

    // --- Building: declaration order is kept and is the order the Animator lists. ----------
    // Names are unique per kind; a name whose hash matches an existing one is refused as well.
    bool AddParameter(std::string name, AnimatorControllerParameterType type);
    bool AddBool(std::string name, bool defaultValue = false);
    bool AddTrigger(std::string name);
    bool AddFloat(std::string name, float defaultValue = 0);
    bool AddInt(std::string name, int defaultValue = 0);
    // The first state added is the default state until SetDefaultState names another.
    bool AddState(std::string name, AnimatorStateOptions options = {});
    bool SetDefaultState(std::string_view name);
    // Transitions are tried in the order added, any-state transitions before the current
    // state's own; the first whose conditions all hold fires.
    bool AddTransition(std::string_view from, std::string_view to, std::vector<AnimatorCondition> conditions,
                       AnimatorTransitionOptions options = {});
    bool AddAnyStateTransition(std::string_view to, std::vector<AnimatorCondition> conditions,
                               AnimatorTransitionOptions options = {});
    // Every animator playing this controller makes its own behaviour from the factory, so a
    // behaviour may keep per-animator state.
    bool AddBehaviour(std::string_view state, BehaviourFactory factory);
    // The same with a T made from copies of `args` for each animator.
    template <class T, class... Args>
    bool AddBehaviour(std::string_view state, Args... args);

    // --- Reading ---------------------------------------------------------------------------
    const std::vector<AnimatorControllerParameter>& parameters() const { return _parameters; }
    const std::vector<AnimatorState>& states() const { return _states; }
    // Index of the default state; empty while there are no states.
    std::optional<std::size_t> defaultState() const;
    const std::vector<AnimatorStateTransition>& transitions() const { return _transitions; }
    std::optional<std::size_t> FindParameter(int nameHash) const;
    std::optional<std::size_t> FindState(std::string_view name) const;
    const std::vector<BehaviourFactory>& behaviourFactories(std::size_t state) const;
    // Serial number, unique for the life of the process.
    std::uint64_t serial() const { return _serial; }
    // An animator has taken the controller; it is read-only from now on.
    bool inUse() const { return _inUse; }

private:
    friend class Animator;

    bool CheckEditable(std::string_view what) const;
    bool AddTransitionFrom(std::optional<std::size_t> from, std::string_view to,
                           std::vector<AnimatorCondition> conditions, AnimatorTransitionOptions options);
    void Refuse(const std::string& message) const;

    std::string _name;
    std::uint64_t _serial;
    std::vector<AnimatorControllerParameter> _parameters;
    std::unordered_map<int, std::size_t> _parameterByHash;
    std::vector<AnimatorState> _states;
    std::unordered_map<int, std::size_t> _stateByHash;
    std::size_t _defaultState = 0;
    std::vector<AnimatorStateTransition> _transitions;
    std::vector<std::vector<BehaviourFactory>> _behaviours;  // per state
    mutable bool _inUse = false;
};

template <class T, class... Args>
bool AnimatorController::AddBehaviour(std::string_view state, Args... args) {
    static_assert(std::is_base_of_v<StateMachineBehaviour, T>, "AddBehaviour takes a StateMachineBehaviour type");
    return AddBehaviour(state,
                        [saved = std::make_tuple(std::move(args)...)]() -> std::unique_ptr<StateMachineBehaviour> {
                            return std::apply([](const auto&... a) { return std::make_unique<T>(a...); }, saved);
                        });
}

}  // namespace engine
