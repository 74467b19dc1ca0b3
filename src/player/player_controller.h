#pragma once
// The character's controller: turns the floating joystick into a physics force and a turn of
// the body, drives the walk/idle animation flags and the dust effect, and picks up the loose
// resources that the character's body walks over. The joystick is on only in GAME.
//
// Input runs each frame; movement and turning each physics step; the pick-up in the trigger
// callbacks of the body's own collider (the harvesting zone's contacts are its listener's).

#include "managers/game_states.h"
#include "managers/player_record.h"
#include "platform/animation/animator.h"
#include "platform/camera/camera.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/subscriber_list.h"
#include "platform/joystick/floating_joystick.h"
#include "platform/level/kinds_fwd.h"
#include "platform/navigation/nav_mesh_avoidance.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/trigger_listener.h"

namespace Players {

class PlayerController : public engine::Component, public engine::TriggerListener {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    enum class MouseState { Down = 0, Hold = 1, Up = 2, Off = 3 };

    engine::Handle<engine::FloatingJoystick> Joystick;
    engine::Handle<engine::Rigidbody> Rb;
    engine::Handle<engine::GameObject> PlayerVisual;
    engine::Handle<engine::NavMeshAvoidance> AvoidanceController;
    engine::Handle<engine::Animator> Animator;
    engine::Handle<engine::GameObject> Scythe;
    engine::Handle<engine::GameObject> Scissors;
    engine::Handle<engine::GameObject> Pickaxe;
    engine::Handle<engine::GameObject> WalkingParticle;
    float RotationSpeed = 10;  // turn factor per second of frame time
    float MovementSpeed = 3;   // force factor: newtons / 100 per step at SpeedMultiplier 1
    // The Player record on the same object, found at creation.
    engine::Handle<Players::Player> Player;
    // 1, or 0.75 while a resource source is within the harvesting zone (set by its listener).
    float SpeedMultiplier = 1;
    // Movement suspended: the joystick is off.
    bool IsStopped = false;

    // Joystick object on; movement allowed.
    void EnableJoystick();
    // Joystick object off and its input reset; movement suspended and the body stopped.
    void DisableJoystick();
    // No force this step; linear and angular velocity zero.
    void Stop();
    // The visible model and the avoidance body on / off.
    void EnablePlayer();
    void DisablePlayer();

    MouseState mouseState() const { return _mouseState; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnterWith(engine::Collider& other, engine::Collider& own) override;

private:
    static inline const int s_running = engine::Animator::StringToHash("Running");
    static inline const int s_idle = engine::Animator::StringToHash("Idle");

    void OnGameStateChange(Managers::GameStates state);
    void Move();
    void Turn();
    float CameraYaw();
    void PickUp(engine::Collider& other);

    engine::Handle<engine::Camera> _camera;
    MouseState _mouseState = MouseState::Off;
    float _speed = 0;  // newtons of the current physics step
    engine::HeldSubscription _stateSubscription;
};

}  // namespace Players
