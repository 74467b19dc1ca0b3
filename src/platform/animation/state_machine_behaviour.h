#pragma once
// What a renderer or a state hook learns about a playing state, and the base of the hooks that
// game code attaches to the states of an animator controller.

#include <string_view>

namespace engine {

class Animator;

struct AnimatorStateInfo {
    int shortNameHash = 0;  // Animator::StringToHash of the state's name; 0 without a state
    int fullPathHash = 0;   // of "Base Layer." followed by the name
    int tagHash = 0;
    // Passes through the state since it was entered: 0 on entry, 1 after `length` seconds at
    // speed 1; keeps counting past 1 (the whole part is the number of completed loops).
    float normalizedTime = 0;
    float length = 0;  // seconds of one pass at speed 1
    float speed = 1;   // the state's own speed multiplier
    bool loop = false;

    // True for the state's own name or for its full path ("Base Layer.Run").
    bool IsName(std::string_view name) const;
    bool IsTag(std::string_view tag) const;
};

// One instance per animator and attached state, so a behaviour may keep per-animator fields.
// The hooks run during the animator's evaluation, once per frame after the per-frame hooks of
// the components. A hook may set parameters and switch objects on and off; an animator or its
// object may only be destroyed from a hook with the deferred Engine::Destroy.
class StateMachineBehaviour {
public:
    StateMachineBehaviour() = default;
    StateMachineBehaviour(const StateMachineBehaviour&) = default;
    StateMachineBehaviour& operator=(const StateMachineBehaviour&) = default;
    virtual ~StateMachineBehaviour() = default;

    // In the frame the state is entered (the default state in the animator's first frame after
    // being enabled).
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
    // In every later frame the state plays, after its time has advanced.
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
    // When a transition leaves the state, and when the animator is disabled or changes controller
    // while the state plays: every enter is matched by one exit.
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
};

}  // namespace engine
