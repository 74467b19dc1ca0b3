#pragma once
// Engine services (physics, tweens, navigation, the screen, the SDK stand-ins, ...) and the frame
// stages they run in. This is the one place that says what runs when in a frame.

#include <cstdint>
#include <initializer_list>

namespace engine {

class Component;
class GameObject;
class Scene;

// The stages of a frame in the order they run; a service names the stages it runs in. Within a
// stage, services run in the order they were made.
enum class FrameStage : std::uint8_t {
    // First, before any hook: touches go to the screen interface, and a touch that a button
    // takes is marked taken. Every hook of the frame then sees the same input.
    Input,
    // Once the interface has taken its touches: the controls (the joystick) read what is left,
    // so that a tap on a button moves nothing else.
    Controls,
    // Each physics step, after the FixedUpdate hooks and before the world moves: what is moved
    // here (physics-step tweens) is integrated and contact-tested in this very step.
    EarlyPhysicsStep,
    // Each physics step: the world integrates the bodies and reports contacts.
    Physics,
    // Each frame, after the Update hooks: what moves and animates on its own (navigation agents,
    // animators, the ad clock), seeing what the hooks asked for this frame.
    PerFrame,
    // After the per-frame services: tweens, so that a tween's write is the frame's last word
    // before the late hooks look at the result.
    Tweening,
    // After the LateUpdate hooks, once everything has moved: what reads the finished frame.
    Late,
    // After deferred destruction: what must see the frame's destroyed objects gone.
    EndOfFrame,
};

inline constexpr int kFrameStageCount = static_cast<int>(FrameStage::EndOfFrame) + 1;

// The name of a stage as written above ("Input", "EarlyPhysicsStep", ...).
const char* FrameStageName(FrameStage stage);

namespace detail {
// What a failure of a service in the stage is called in the log ("service stage Input").
const char* FrameStageCall(FrameStage stage);
}  // namespace detail

// A service plugged into the frame. Made on first use through Engine::Service<T>() with the
// engine as its one argument, owned by the engine, destroyed with it. The stages a service runs
// in are given to this base's constructor:
//
//     explicit Navigation(Engine& engine) : EngineService{FrameStage::PerFrame}, _engine(engine) {}
class EngineService {
public:
    EngineService(std::initializer_list<FrameStage> stages = {}) {
        for (FrameStage stage : stages) _stages |= Bit(stage);
    }
    EngineService(const EngineService&) = delete;
    EngineService& operator=(const EngineService&) = delete;
    virtual ~EngineService() = default;

    bool RunsIn(FrameStage stage) const { return (_stages & Bit(stage)) != 0; }

    // Called in each stage the service named, each time that stage runs.
    virtual void Run(FrameStage /*stage*/) {}
    // Every service, in the order they were made, whatever its stages.
    virtual void OnSceneUnloading(Scene&) {}
    virtual void OnSceneLoaded(Scene&) {}
    // For services that cache what lies on an object or above it: `component` has just been
    // added to `object`, or is about to leave it (after its OnDisable and OnDestroy).
    virtual void OnComponentsChanged(GameObject& /*object*/, const Component& /*component*/) {}
    // `object` has moved under another parent (or to a scene root), before its active state is
    // brought up to date.
    virtual void OnParentChanged(GameObject& /*object*/) {}

private:
    static constexpr std::uint32_t Bit(FrameStage stage) { return 1u << static_cast<unsigned>(stage); }
    std::uint32_t _stages = 0;
};

}  // namespace engine
