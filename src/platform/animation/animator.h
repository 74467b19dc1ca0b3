#pragma once
// The animation state machine of one scene object. It plays a shared AnimatorController: keeps
// its own parameter values, the current state and the time in it, and runs the state hooks.
// Evaluated once per frame, after the components' per-frame hooks: parameters set in a frame's
// Update are seen in that frame. There is no skeletal animation; a renderer reads the current
// state and its normalized time.
//
// Disabling the animator (or its object) leaves the playing state (its exit hooks run) and
// resets it: the default state at time 0 and every parameter at its default. The default state
// is entered, with its enter hooks, in the first frame after the animator is enabled again.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/animation/state_machine_behaviour.h"
#include "platform/core/component.h"

namespace engine {

namespace detail {
class AnimatorService;
}

class Animator final : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    // A copy plays the same controller at the same speed from its default state, with default
    // parameter values and behaviours of its own.
    Animator(const Animator& other);
    ~Animator() override;

    // The id under which a parameter or state is addressed; the same value on every run.
    static constexpr int StringToHash(std::string_view name) { return detail::NameHash(name); }

    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return _controller; }
    // Leaves the playing state (exit hooks), then starts the new controller from its default
    // state with default parameters and fresh behaviours. Refused from inside a state hook.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    // --- Parameters -----------------------------------------------------------------------
    // Addressed by name or by StringToHash(name). An unknown parameter, or one of another type,
    // is reported once per controller and name as a warning and ignored; reads then return
    // false / 0. Bool access also reads and writes triggers (setting one false resets it).
    const std::vector<AnimatorControllerParameter>& parameters() const;  // in declaration order
    int parameterCount() const { return static_cast<int>(parameters().size()); }

    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    // A set trigger stays set until a transition that tests it fires (which unsets it) or it
    // is reset.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);

    // --- Playback -------------------------------------------------------------------------
    // Multiplier of the scaled frame time; 1 plays at normal speed, 0 holds. Finite values only.
    float speed() const { return _speed; }
    void SetSpeed(float speed);
    int layerCount() const { return 1; }
    // The state playing on the layer (only layer 0 exists); before the first evaluation, the
    // default state at time 0. Empty (hash 0) without a controller or states.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;

    // This animator's instance of a behaviour attached to one of its states: the first of the
    // type in state order, then attachment order; nullptr if none.
    template <class T>
    T* GetBehaviour() const;
    template <class T>
    std::vector<T*> GetBehaviours() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::AnimatorService;
    enum class Hook { Enter, Update, Exit };
    enum class Problem : std::uint8_t { Unknown, WrongType };
    struct Value {
        bool b = false;
        float f = 0;
        int i = 0;
    };

    void Bind();
    void ResetToDefault();
    // One frame of the state machine: `deltaTime` seconds of scaled time.
    void Evaluate(float deltaTime);
    // Index of the transition that fires in this frame, if any.
    std::optional<std::size_t> FindTransition() const;
    bool ConditionsHold(const AnimatorStateTransition& transition, float normalizedTime) const;
    // Runs one hook on the behaviours of the current state (the exit hook only on those whose
    // enter hook ran); false once a hook has reset the animator.
    bool RunHooks(Hook hook);
    AnimatorStateInfo CurrentStateInfo() const;
    // Runs the exit hooks of the current state, if it was entered.
    void LeaveState();

    // The value of a parameter for an access of `kind`; nullptr (after the one warning) when
    // there is none of a fitting type.
    const Value* Lookup(int id, std::string_view name, AnimatorControllerParameterType kind) const;
    Value* Lookup(int id, std::string_view name, AnimatorControllerParameterType kind) {
        return const_cast<Value*>(std::as_const(*this).Lookup(id, name, kind));
    }
    void Warn(Problem problem, int id, AnimatorControllerParameterType access, const std::string& message) const;

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<Value> _values;                                                    // per parameter
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> _behaviours;  // per state
    std::size_t _state = 0;
    float _stateTime = 0;  // seconds of the state's own time since it was entered
    float _speed = 1;
    bool _entered = false;          // the enter hooks of _state have run and its exit hooks have not
    std::size_t _enteredHooks = 0;  // behaviours of _state whose enter hook has been called
    int _hookDepth = 0;             // state hooks of this animator running now
    mutable bool _warnedNoController = false;
    std::uint32_t _epoch = 0;         // counts resets, so a hook loop notices one made by a hook
    std::int32_t _serviceIndex = -1;  // place in the service's list while enabled
};

template <class T>
T* Animator::GetBehaviour() const {
    for (const auto& perState : _behaviours)
        for (const auto& b : perState)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Animator::GetBehaviours() const {
    std::vector<T*> out;
    for (const auto& perState : _behaviours)
        for (const auto& b : perState)
            if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
    return out;
}

}  // namespace engine
