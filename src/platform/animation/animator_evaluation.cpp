// The per-frame evaluation of animators: time, transitions and state hooks.

#include <algorithm>
#include <cassert>
#include <string>

#include "platform/animation/animator.h"
#include "platform/animation/animator_service.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {

// An info taken without a state has both hashes 0, so the first test keeps a name that happens to
// hash to 0 from matching it.
bool AnimatorStateInfo::IsName(std::string_view name) const {
    if (shortNameHash == 0 && fullPathHash == 0) return false;
    const int hash = detail::NameHash(name);
    return hash == shortNameHash || hash == fullPathHash;
}

// The shortNameHash test plays the same part as in IsName: an info without a state matches no tag,
// whatever the tag hashes to.
bool AnimatorStateInfo::IsTag(std::string_view tag) const {
    return shortNameHash != 0 && detail::NameHash(tag) == tagHash;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    if (layerIndex != 0) {
        Log::Warning("Animator: layer " + std::to_string(layerIndex) + " does not exist; only layer 0 does",
                     &gameObject());
        return {};
    }
    return CurrentStateInfo();
}

// Without a controller or states the result is a default info, whose zero hashes mark it as
// stateless. The division is sound because a state's length is above 0: 3 s into a 2 s state gives
// a normalizedTime of 1.5.
AnimatorStateInfo Animator::CurrentStateInfo() const {
    AnimatorStateInfo info;
    if (!_controller || _controller->states().empty()) return info;
    const AnimatorState& s = _controller->states()[_state];
    info.shortNameHash = s.nameHash;
    info.fullPathHash = s.fullPathHash;
    info.tagHash = s.tagHash;
    info.normalizedTime = _stateTime / s.length;
    info.length = s.length;
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

// One call makes one step: enter or advance, then take at most one transition, so a chain of
// states needs a call for each link. The entering call does not advance time, but it does look for
// a transition, so a state can be entered and left in the same call.
void Animator::Evaluate(float deltaTime) {
    if (!_controller || _controller->states().empty()) return;
    const bool justEntered = !_entered;
    if (justEntered) {
        // Set before the hooks run, so that a LeaveState reached from an enter hook finds the
        // state entered and runs its exits.
        _entered = true;
        if (!RunHooks(Hook::Enter)) return;
    } else {
        const float stateSpeed = _controller->states()[_state].speed;
        // The speeds multiply: 0.02 s at animator speed 1 and state speed 2 adds 0.04 s. A
        // negative product runs time backwards, and the clamp stops it at the start of the state.
        _stateTime = std::max(0.0f, _stateTime + deltaTime * _speed * stateSpeed);
    }

    if (auto index = FindTransition()) {
        const AnimatorStateTransition& t = _controller->transitions()[*index];
        // The transition consumes the triggers it tested, before any hook can set them again.
        for (std::size_t p : t.parameterIndices)
            if (_controller->parameters()[p].type == AnimatorControllerParameterType::Trigger) _values[p].b = false;
        // LeaveState returns nothing, so the epoch is compared around it. If an exit hook changed
        // it, writing _state and running the enter hooks would enter a state on an animator that
        // has already been shut down.
        const std::uint32_t epoch = _epoch;
        LeaveState();
        if (_epoch != epoch) return;  // a hook disabled the animator
        _state = t.destination;
        _stateTime = 0;
        _entered = true;
        RunHooks(Hook::Enter);
        return;
    }
    // Reached only when no transition fired, so a state gets no update in the call that enters it
    // or in the one that leaves it.
    if (!justEntered) RunHooks(Hook::Update);
}

std::optional<std::size_t> Animator::FindTransition() const {
    const auto& all = _controller->transitions();
    const float normalizedTime = _stateTime / _controller->states()[_state].length;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const AnimatorStateTransition& t = all[i];
        if (t.source) continue;
        // Only any-state transitions need this test; one declared from a state to itself is found
        // by the second loop and may re-enter freely.
        if (t.destination == _state && !t.options.canTransitionToSelf) continue;
        if (ConditionsHold(t, normalizedTime)) return i;
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        const AnimatorStateTransition& t = all[i];
        // An empty source never equals an index, so the any-state transitions tried above are
        // skipped here.
        if (t.source != _state) continue;
        if (ConditionsHold(t, normalizedTime)) return i;
    }
    return std::nullopt;
}

bool Animator::ConditionsHold(const AnimatorStateTransition& t, float normalizedTime) const {
    using Mode = AnimatorConditionMode;
    // Normalized time keeps counting over loops, so exitTime 0.75 holds back only the first pass:
    // on a 2 s state it opens at 1.5 s and stays open until the state is left. With no conditions,
    // this test alone decides.
    if (t.options.hasExitTime && normalizedTime < t.options.exitTime) return false;
    for (std::size_t k = 0; k < t.conditions.size(); ++k) {
        const AnimatorCondition& c = t.conditions[k];
        // parameterIndices runs parallel to conditions: entry k is the parameter of condition k.
        const std::size_t p = t.parameterIndices[k];
        const Value& v = _values[p];
        // Ints compare in double, which holds every int and every float threshold exactly.
        const double value = _controller->parameters()[p].type == AnimatorControllerParameterType::Float
                                 ? static_cast<double>(v.f)
                                 : static_cast<double>(v.i);
        const double threshold = c.threshold;
        bool holds = false;
        switch (c.mode) {
            case Mode::If:
                holds = v.b;
                break;
            case Mode::IfNot:
                holds = !v.b;
                break;
            case Mode::Greater:
                holds = value > threshold;
                break;
            case Mode::Less:
                holds = value < threshold;
                break;
            case Mode::Equals:
                holds = value == threshold;
                break;
            case Mode::NotEqual:
                holds = value != threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::LeaveState() {
    if (!_entered) return;
    // Cleared before the hooks run, so a LeaveState reached from inside an exit hook returns at
    // once and no exit runs twice.
    _entered = false;
    RunHooks(Hook::Exit);
}

// Calls one kind of hook on the current state's behaviours in list order, and returns false if a
// hook changed _epoch. The caller must then stop, as the state it was working on no longer counts.
// The info is taken once, so each hook of the pass sees the same values even if an earlier one
// changed the animator.
bool Animator::RunHooks(Hook hook) {
    auto& list = _behaviours[_state];
    const std::uint32_t epoch = _epoch;
    if (list.empty()) return true;
    const AnimatorStateInfo info = CurrentStateInfo();
    const char* what = hook == Hook::Enter ? "OnStateEnter" : hook == Hook::Update ? "OnStateUpdate" : "OnStateExit";
    if (hook == Hook::Enter) _enteredHooks = 0;
    // Exit covers only the behaviours whose enter was called. If the second of three disables the
    // animator while entering, _enteredHooks is 2 and the third gets no exit.
    const std::size_t count = hook == Hook::Exit ? std::min(_enteredHooks, list.size()) : list.size();
    ++_hookDepth;
    // The epoch is tested before list is read again, because a hook that changed it may have made
    // the list stale.
    for (std::size_t i = 0; i < count && _epoch == epoch; ++i) {
        StateMachineBehaviour& b = *list[i];
        // Counted before the call, so a behaviour that disables the animator from its own
        // OnStateEnter is still given its exit.
        if (hook == Hook::Enter) ++_enteredHooks;
        GuardedCall(what, this, [&] {
            switch (hook) {
                case Hook::Enter:
                    b.OnStateEnter(*this, info, 0);
                    break;
                case Hook::Update:
                    b.OnStateUpdate(*this, info, 0);
                    break;
                case Hook::Exit:
                    b.OnStateExit(*this, info, 0);
                    break;
            }
        });
    }
    --_hookDepth;
    return _epoch == epoch;
}

namespace detail {

void AnimatorService::Run(FrameStage) {
    const float deltaTime = _engine.time().deltaTime;
    _iterating = true;
    // Animators enabled during the walk wait for the next frame.
    const std::size_t count = _animators.size();
    // Walks by index because Add may grow the vector, and so move its storage, while an animator
    // is being evaluated.
    for (std::size_t i = 0; i < count; ++i) {
        Animator* a = _animators[i];
        if (!a) continue;
        GuardedCall("animator evaluation", a, [&] { a->Evaluate(deltaTime); });
    }
    _iterating = false;
    if (!_hasGaps) return;
    _hasGaps = false;
    std::size_t kept = 0;
    // Closes the gaps in order and renumbers as it goes: A, null, C, D becomes A, C, D with
    // indices 0, 1, 2. Animators added during the walk are moved down too.
    for (Animator* a : _animators)
        if (a) {
            a->_serviceIndex = static_cast<std::int32_t>(kept);
            _animators[kept++] = a;
        }
    _animators.resize(kept);
}

// _serviceIndex is the animator's slot in the list, negative while it is not registered. Each move
// of an entry must update it, or Remove would clear another animator's slot.
void AnimatorService::Add(Animator& animator) {
    assert(animator._serviceIndex < 0 && "animator registered twice");
    animator._serviceIndex = static_cast<std::int32_t>(_animators.size());
    _animators.push_back(&animator);
}

void AnimatorService::Remove(Animator& animator) {
    const std::int32_t index = animator._serviceIndex;
    if (index < 0) return;
    assert(_animators[static_cast<std::size_t>(index)] == &animator && "animator list out of step");
    animator._serviceIndex = -1;
    // Moving entries during the walk could make Run skip an animator or evaluate one twice, so the
    // slot is only nulled. An animator added again in the same walk gets a new slot at the end.
    if (_iterating) {
        _animators[static_cast<std::size_t>(index)] = nullptr;
        _hasGaps = true;
        return;
    }
    Animator* last = _animators.back();
    _animators[static_cast<std::size_t>(index)] = last;
    _animators.pop_back();
    // When the animator was itself the last entry, its index must stay at the -1 set above.
    if (last != &animator) last->_serviceIndex = index;
}

}  // namespace detail
}  // namespace engine
