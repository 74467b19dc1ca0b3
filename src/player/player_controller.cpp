/*
 * Moves and turns a rigidbody from a joystick, and stacks loose items that the body touches.
 * Update records pointer presses in _mouseState, and FixedUpdate consumes them, calling Move and
 * Turn only in Hold. Game state changes switch the joystick and IsStopped together, which gates
 * all the physics work. Pick-up runs apart from this, from trigger contacts through an ad callback
 * into the resource stack.
 */
#include "player/player_controller.h"

#include <cmath>

#include "foundation/helpers/helper_functions.h"
#include "foundation/triggers/collider_cache.h"
#include "managers/game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/haptics/haptics.h"
#include "platform/level/kinds.h"
#include "platform/sdk/publisher.h"
#include "stacks/stack_controller.h"

using Utility::HelperFunctions;

namespace Players {

void PlayerController::Awake() {
    _camera = engine::Camera::main();
    SpeedMultiplier = 1;
    Player = GetComponent<Players::Player>();
    if (Managers::GameManager::Instance) Managers::GameManager::Instance->player = Player;
}

void PlayerController::OnEnable() {
    _stateSubscription =
        Managers::GameManager::OnGameStateChange.Subscribe([this](Managers::GameStates s) { OnGameStateChange(s); });
}

void PlayerController::OnDisable() { _stateSubscription.Reset(); }

// Asks the manager for the state instead of using the argument; with no manager the joystick goes
// off.
void PlayerController::OnGameStateChange(Managers::GameStates) {
    const auto& game = Managers::GameManager::Instance;
    if (game && game->GameState() == Managers::GameStates::GAME)
        EnableJoystick();
    else
        DisableJoystick();
}

void PlayerController::EnableJoystick() {
    HelperFunctions::EnableGO(Joystick.get());
    IsStopped = false;
}

void PlayerController::DisableJoystick() {
    HelperFunctions::DisableGO(Joystick.get());
    // Update reads the axes even while movement is suspended, so a push left in the joystick would
    // keep the run animation and dust going.
    if (Joystick) Joystick->ResetInput();
    IsStopped = true;
    Stop();
}

void PlayerController::Stop() {
    _speed = 0;
    if (!Rb) return;
    Rb->velocity = engine::Vector3::zero();
    Rb->angularVelocity = engine::Vector3::zero();
}

void PlayerController::EnablePlayer() {
    HelperFunctions::EnableGO(PlayerVisual.get());
    if (AvoidanceController) AvoidanceController->SetEnabled(true);
}

void PlayerController::DisablePlayer() {
    HelperFunctions::DisableGO(PlayerVisual.get());
    if (AvoidanceController) AvoidanceController->SetEnabled(false);
}

void PlayerController::Update() {
    // Presses and releases are stored here because a frame may pass with no physics step, or with
    // several; FixedUpdate acts on the stored state at its next step.
    const engine::Input& input = engine().input();
    if (input.GetMouseButtonDown(0))
        _mouseState = MouseState::Down;
    else if (input.GetMouseButtonUp(0))
        _mouseState = MouseState::Up;

    const bool moving = Joystick && (Joystick->Vertical() != 0 || Joystick->Horizontal() != 0);
    if (moving)
        HelperFunctions::EnableGO(WalkingParticle.get());
    else
        HelperFunctions::DisableGO(WalkingParticle.get());
    // The two flags must stay opposite: the animator leaves its running states on Idle being set,
    // not on Running being cleared.
    if (Animator) {
        Animator->SetBool(s_running, moving);
        Animator->SetBool(s_idle, !moving);
    }
}

void PlayerController::FixedUpdate() {
    // Returns before the switch, so a press recorded while stopped is still waiting when movement
    // resumes.
    if (IsStopped) return;
    // Recomputed each step, so a changed SpeedMultiplier acts at once: 3 * 100 * 1 = 300, or 225
    // at 0.75.
    _speed = MovementSpeed * 100 * SpeedMultiplier;
    switch (_mouseState) {
        case MouseState::Down:
            // The step that first sees a press only arms Hold; force and turning begin with the
            // next one.
            _mouseState = MouseState::Hold;
            break;
        case MouseState::Hold:
            Move();
            Turn();
            break;
        case MouseState::Up:
            _speed = 0;
            // Nothing else here slows the body after a release, so its velocity is cleared once,
            // before Off leaves it alone.
            if (Rb) Rb->velocity = engine::Vector3::zero();
            _mouseState = MouseState::Off;
            break;
        case MouseState::Off:
            break;
    }
}

float PlayerController::CameraYaw() {
    if (!_camera) _camera = engine::Camera::main();  // a camera placed after the character
    return _camera ? _camera->transform().eulerAngles().y : 0.0f;
}

// Velocity cleared first: each step's speed is that step's force alone, no momentum.
void PlayerController::Move() {
    if (!Rb || !Joystick) return;
    Rb->velocity = engine::Vector3::zero();
    Rb->angularVelocity = engine::Vector3::zero();
    // Yaw alone is used, so a camera pitched down does not push the character into the ground.
    const engine::Quaternion yaw = engine::Quaternion::AngleAxis(CameraYaw(), engine::Vector3::up());
    // Normalizing drops how far the stick is pushed: (0.3, 0.4) becomes (0.6, 0.8), which at
    // _speed 300 is 180 sideways and 240 forward.
    const engine::Vector3 direction =
        (engine::Vector3::forward() * Joystick->Vertical() + engine::Vector3::right() * Joystick->Horizontal())
            .normalized();
    Rb->AddForce(yaw * direction * _speed);
}

// Stick up faces the camera's forward, right 90 degrees to the right of it. A centred handle
// reads as angle 0, so holding without pushing turns the body to the right.
void PlayerController::Turn() {
    if (!Rb || !Joystick) return;
    const engine::Vector2 handle = Joystick->HandleLocalPosition();
    const float angle = std::atan2(handle.y, handle.x);
    // Converts a counterclockwise angle from the handle's x axis into a clockwise yaw from
    // forward. Before the camera's yaw is added, a handle to the left (180 degrees) gives -90 and
    // one pulled down (-90 degrees) gives 180.
    const float targetYaw = angle * -57.29578f + 90 + CameraYaw();
    const engine::Quaternion target = engine::Quaternion::Euler(0, targetYaw, 0);
    // The frame's time, although this runs in the physics step.
    const engine::TimeState& time = engine().time();
    const float frameTime = time.unscaledDeltaTime * time.timeScale;
    // The share of the remaining turn: 0.02 s at RotationSpeed 10 gives 0.2. The clamp limits a
    // long frame to the full turn.
    Rb->SetRotation(
        engine::Quaternion::Slerp(Rb->rotation(), target, engine::Mathf::Clamp01(frameTime * RotationSpeed)));
}

void PlayerController::OnTriggerEnterWith(engine::Collider& other, engine::Collider& own) {
    // Only the body picks up; the harvesting zone's contacts belong to its own listener.
    if (&own.gameObject() != &gameObject()) return;
    PickUp(other);
}

void PlayerController::PickUp(engine::Collider& other) {
    // The tag check comes first, so other contacts end before the StackItem lookup.
    if (!other.CompareTag("Cotton") && !other.CompareTag("Wool") && !other.CompareTag("Iron")) return;
    StackItem* found = CacheDictionaryShortcuts::GetCache<StackItem>(other);
    if (!found) return;
    StackController* stack = Player ? Player->ResourceStackController.get() : nullptr;
    // A full stack leaves the item on the ground, its trigger on.
    if (!stack || stack->Count() >= stack->StackLimit) return;
    // The callback may run later, when the item or the stack no longer exists, so it holds handles
    // and checks them again instead of keeping raw pointers.
    engine::Publisher::ShowInterstitial(
        [item = engine::Handle<StackItem>(found), stack = engine::Handle<StackController>(stack)] {
            // Taken meanwhile (another stack, a second contact), or gone.
            if (!item || !stack || item->IsStacked()) return;
            // Switched off before the item joins the stack, so that a carried item does not set
            // off further pick-ups.
            if (engine::Collider* trigger = item->TriggerCollider.get()) trigger->SetEnabled(false);
            // A stack that filled while the ad showed refuses: the item stays, pickable again.
            if (!stack->TryAdd(item.get()))
                if (engine::Collider* trigger = item->TriggerCollider.get()) trigger->SetEnabled(true);
            engine::Haptics::LightImpact();
        },
        -1.0f, false);
}

void PlayerController::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<PlayerController>("PlayerController")
        .Field("Joystick", &PlayerController::Joystick)
        .Field("Rb", &PlayerController::Rb)
        .Field("PlayerVisual", &PlayerController::PlayerVisual)
        .Field("AvoidanceController", &PlayerController::AvoidanceController)
        .Field("Animator", &PlayerController::Animator)
        .Field("Scythe", &PlayerController::Scythe)
        .Field("Scissors", &PlayerController::Scissors)
        .Field("Pickaxe", &PlayerController::Pickaxe)
        .Field("WalkingParticle", &PlayerController::WalkingParticle)
        .Field("RotationSpeed", &PlayerController::RotationSpeed)
        .Field("MovementSpeed", &PlayerController::MovementSpeed);
}

}  // namespace Players
