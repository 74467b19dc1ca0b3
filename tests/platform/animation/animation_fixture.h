#pragma once
// Animators on fresh engines, with state hooks that write what they see into a shared log.

#include <memory>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"

namespace animation_testing {

struct HookLog {
    std::vector<std::string> lines;  // "<object>.<state>.<Enter|Update|Exit>"
    // The lines without the per-frame updates.
    std::vector<std::string> Transitions() const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (!l.ends_with(".Update")) out.push_back(l);
        return out;
    }
    void Clear() { lines.clear(); }
};

class RecordingBehaviour : public engine::StateMachineBehaviour {
public:
    RecordingBehaviour(HookLog* log, std::string state) : _log(log), _state(std::move(state)) {}
    void OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo& info, int) override {
        Note(a, info, "Enter");
    }
    void OnStateUpdate(engine::Animator& a, const engine::AnimatorStateInfo& info, int) override {
        Note(a, info, "Update");
    }
    void OnStateExit(engine::Animator& a, const engine::AnimatorStateInfo& info, int) override {
        Note(a, info, "Exit");
    }

    engine::Animator* lastAnimator = nullptr;  // the animator that ran the last hook
    engine::AnimatorStateInfo lastInfo;

private:
    void Note(engine::Animator& a, const engine::AnimatorStateInfo& info, const char* hook) {
        lastAnimator = &a;
        lastInfo = info;
        _log->lines.push_back(a.gameObject().name + "." + _state + "." + hook);
    }
    HookLog* _log;
    std::string _state;
};

class AnimatorTest : public testing_support::EngineTest {
protected:
    HookLog log;

    // A character: Idle (default) and Run switch on the bool "Running"; "Jump" (trigger) leads
    // from any state to Jump (0.5 s), which returns to Idle once it has played. Every state
    // records its hooks.
    std::shared_ptr<engine::AnimatorController> MakeCharacter() {
        using engine::AnimatorConditionMode;
        auto c = std::make_shared<engine::AnimatorController>("Character");
        c->AddBool("Running");
        c->AddTrigger("Jump");
        c->AddFloat("Speed", 1.5f);
        c->AddInt("Lives", 3);
        c->AddState("Idle", {.loop = true});
        c->AddState("Run", {.length = 0.8f, .loop = true});
        c->AddState("Jump", {.length = 0.5f});
        c->AddTransition("Idle", "Run", {{AnimatorConditionMode::If, "Running"}});
        c->AddTransition("Run", "Idle", {{AnimatorConditionMode::IfNot, "Running"}});
        c->AddAnyStateTransition("Jump", {{AnimatorConditionMode::If, "Jump"}});
        c->AddTransition("Jump", "Idle", {}, {.hasExitTime = true, .exitTime = 1});
        for (const char* state : {"Idle", "Run", "Jump"})
            c->AddBehaviour<RecordingBehaviour>(state, &log, std::string(state));
        return c;
    }

    engine::Animator& Spawn(std::shared_ptr<const engine::AnimatorController> controller, std::string name = "Hero") {
        return Engine().CreateObject(std::move(name)).AddComponent<engine::Animator>(std::move(controller));
    }

    // Name of the state the animator plays, or "" without one.
    static std::string StateOf(const engine::Animator& a) {
        const auto info = a.GetCurrentAnimatorStateInfo(0);
        if (!a.runtimeAnimatorController()) return "";
        for (const auto& s : a.runtimeAnimatorController()->states())
            if (info.IsName(s.name)) return s.name;
        return "";
    }
};

}  // namespace animation_testing
