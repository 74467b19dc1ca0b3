/*
 * Assembles the character and its animation graph in code, and registers this folder's component
 * kinds and templates for level files. BuildCharacter creates the body with its child objects and
 * then wires PlayerController and the Player record to them by handle. The graph from
 * BuildPlayerAnimatorController is driven by boolean flags, two of which PlayerController sets
 * every frame. RegisterKinds also adds ready-made templates for a spawner and a camera rig.
 */
#include "player/player_kinds.h"

#include <string>

#include "managers/player_record.h"
#include "platform/animation/animator.h"
#include "platform/camera/camera.h"
#include "platform/joystick/floating_joystick.h"
#include "platform/level/kinds.h"
#include "platform/navigation/nav_mesh_avoidance.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/physics.h"
#include "platform/rendering/renderer.h"
#include "player/camera_controller.h"
#include "player/camera_follow.h"
#include "player/look_camera.h"
#include "player/player_controller.h"
#include "player/player_movement.h"
#include "player/player_spawner.h"
#include "player/state_behaviours.h"
#include "stacks/cloth_stack_controller.h"
#include "stacks/stack_controller.h"

using engine::AnimatorCondition;
using engine::AnimatorConditionMode;
using engine::GameObject;
using engine::Vector3;

namespace Players {
namespace {

AnimatorCondition On(const char* flag) { return {AnimatorConditionMode::If, flag}; }
AnimatorCondition Off(const char* flag) { return {AnimatorConditionMode::IfNot, flag}; }

// The position is relative to the parent, so the child moves and turns with it.
GameObject& Child(engine::Engine& engine, GameObject& parent, std::string name, Vector3 localPosition = {}) {
    GameObject& child = engine.CreateObject(std::move(name), &parent.transform());
    child.transform().SetLocalPosition(localPosition);
    return child;
}

// An anchor with its full sign (off, at scale 0 until the stack fills).
template <class Controller>
Controller& StackAnchor(engine::Engine& engine, GameObject& body, const char* name, Vector3 at) {
    GameObject& anchor = Child(engine, body, name, at);
    GameObject& sign = Child(engine, anchor, "MaxStackSprite");
    sign.AddComponent<engine::Renderer>(engine::PrimitiveType::Quad);
    sign.transform().SetLocalScale(Vector3::zero());
    sign.SetActive(false);
    auto& stack = anchor.AddComponent<Controller>();
    // The controller is its own anchor's Parent, so what it stacks is placed relative to this
    // object and not to the body's origin.
    stack.Parent = anchor.transform();
    stack.MaxStackSprite = sign;
    return stack;
}

}  // namespace

// States come first, then the behaviours and transitions that refer to them by name. A misspelled
// name or flag here is still valid C++, so the compiler will not report it.
std::shared_ptr<engine::AnimatorController> BuildPlayerAnimatorController() {
    auto controller = std::make_shared<engine::AnimatorController>("Player");
    // Only Idle starts true, matching the first state added. The comparison goes through
    // std::string because comparing two char pointers would compare addresses, not text.
    for (const char* flag : {"Running", "Idle", "Stacking", "Harvesting", "Cropping", "Mining"})
        controller->AddBool(flag, std::string(flag) == "Idle");
    for (const char* state : {"Idle", "Run", "StackIdle", "StackRun", "Harvest", "Crop", "Mine"}) {
        controller->AddState(state, {.speed = 1, .length = 1, .loop = true});
        // Every state gets this behaviour; the stacking and tool states get a second one below.
        controller->AddBehaviour<HandStateBehaviour>(state);
    }
    controller->AddBehaviour<StackStateBehaviour>("StackIdle");
    controller->AddBehaviour<StackStateBehaviour>("StackRun");
    controller->AddBehaviour<HarvestStateBehaviour>("Harvest");
    controller->AddBehaviour<CropStateBehaviour>("Crop");
    controller->AddBehaviour<MineStateBehaviour>("Mine");

    // A tool flag can interrupt whatever state is playing, so no tool needs its own transition
    // from each of the others.
    controller->AddAnyStateTransition("Harvest", {On("Harvesting")});
    controller->AddAnyStateTransition("Crop", {On("Cropping")});
    controller->AddAnyStateTransition("Mine", {On("Mining")});
    for (const char* tool : {"Harvest", "Crop", "Mine"}) {
        const char* flag = std::string(tool) == "Harvest" ? "Harvesting"
                           : std::string(tool) == "Crop"  ? "Cropping"
                                                          : "Mining";
        // A tool hands back to Idle only, and the flags lead on from there. With Stacking and
        // Running both set, the graph ends in StackRun whether it passes through StackIdle or Run.
        controller->AddTransition(tool, "Idle", {Off(flag)});
    }
    // Stacking switches between the empty-handed and carrying pairs, keeping standing as standing
    // and running as running.
    controller->AddTransition("Idle", "StackIdle", {On("Stacking")});
    controller->AddTransition("Run", "StackRun", {On("Stacking")});
    controller->AddTransition("StackIdle", "Idle", {Off("Stacking")});
    controller->AddTransition("StackRun", "Run", {Off("Stacking")});
    controller->AddTransition("Idle", "Run", {On("Running")});
    // Tests Idle being set, not Running being cleared, so whoever drives the flags has to write
    // both.
    controller->AddTransition("Run", "Idle", {On("Idle")});
    controller->AddTransition("StackIdle", "StackRun", {On("Running")});
    controller->AddTransition("StackRun", "StackIdle", {On("Idle")});
    return controller;
}

// The order matters: parts are created first, because the handles assigned at the end need the
// finished components.
void BuildCharacter(engine::Engine& engine, GameObject& body) {
    body.tag = "Player";
    auto& rb = body.AddComponent<engine::Rigidbody>();
    rb.useGravity = false;
    rb.drag = 0;
    // With gravity off and Y frozen, the body keeps the height at which it is placed, and contacts
    // cannot tip it over.
    rb.constraints = engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::StayUpright;
    auto& capsule = body.AddComponent<engine::CapsuleCollider>();
    // Centre 1 and height 2 make the capsule span 0 to 2, which puts the body's origin at the
    // feet.
    capsule.center = {0, 1, 0};
    capsule.radius = 0.4f;
    capsule.height = 2;
    auto& avoidance = body.AddComponent<engine::NavMeshAvoidance>();
    avoidance.SetRadius(0.4f);
    auto& animator = body.AddComponent<engine::Animator>(BuildPlayerAnimatorController());

    GameObject& visual = Child(engine, body, "Visual");
    visual.AddComponent<engine::Renderer>(engine::PrimitiveType::Capsule);
    GameObject& scythe = Child(engine, visual, "Scythe", {0.5f, 1, 0.3f});
    GameObject& scissors = Child(engine, visual, "Scissors", {0.5f, 1, 0.3f});
    GameObject& pickaxe = Child(engine, visual, "Pickaxe", {0.5f, 1, 0.3f});
    for (GameObject* tool : {&scythe, &scissors, &pickaxe}) tool->SetActive(false);

    // The zone sits on a child, which is how PlayerController tells its contacts from the body's:
    // it compares the object of its own collider with itself.
    GameObject& collector = Child(engine, body, "Collector", {0, 1, 0});
    collector.tag = "Collector";
    auto& zone = collector.AddComponent<engine::SphereCollider>();
    zone.isTrigger = true;
    zone.radius = 2;

    // The anchors lie on opposite sides, resources 0.6 behind the body and cloth 0.6 in front, so
    // the two piles do not overlap at their base.
    auto& resources = StackAnchor<StackController>(engine, body, "ResourceStack", {0, 1, -0.6f});
    auto& clothes = StackAnchor<ClothStackController>(engine, body, "ClothStack", {0, 1, 0.6f});

    // Dust and joystick are objects of their own so that each can be switched off without
    // switching off the body.
    GameObject& dust = Child(engine, body, "WalkingParticle");
    dust.AddComponent<engine::ParticleSystem>();
    dust.SetActive(false);

    GameObject& joystickObject = Child(engine, body, "Joystick");
    auto& joystick = joystickObject.AddComponent<engine::FloatingJoystick>();

    // Added ahead of the controller, whose Awake looks for the record on the same object.
    auto& record = body.AddComponent<Player>();
    auto& controller = body.AddComponent<PlayerController>();
    controller.Joystick = joystick;
    controller.Rb = rb;
    controller.PlayerVisual = visual;
    controller.AvoidanceController = avoidance;
    controller.Animator = animator;
    controller.Scythe = scythe;
    controller.Scissors = scissors;
    controller.Pickaxe = pickaxe;
    controller.WalkingParticle = dust;
    // The links run both ways: PickUp goes from the controller to the record and on to its
    // resource stack, and without that last handle it picks up nothing.
    record.PlayerController = controller;
    record.ResourceStackController = resources;
    record.ClothStackController = clothes;
}

void RegisterKinds(engine::level::Kinds& kinds) {
    // Referenced kinds first, so that the listing reads top-down.
    PlayerController::RegisterKind(kinds);
    kinds.Register<Player>("Player")
        .Field("PlayerController", &Player::PlayerController)
        .Field("ResourceStackController", &Player::ResourceStackController)
        .Field("ClothStackController", &Player::ClothStackController);
    PlayerSpawner::RegisterKind(kinds);
    PlayerMovement::RegisterKind(kinds);
    CameraController::RegisterKind(kinds);
    CameraFollow::RegisterKind(kinds);
    LookCamera::RegisterKind(kinds);

    kinds.Template("PlayerSpawner", "makes the character (kind Player) at one of its spawnPoints when the level starts",
                   [](engine::Engine& e, GameObject& root) {
                       // The shared character template is fetched inside the callback, so the
                       // lookup happens when a spawner is built, not during registration.
                       root.AddComponent<PlayerSpawner>().playerTemplate =
                           engine::level::Kinds::Of(e).SharedTemplate<Player>("Player");
                   });
    kinds.Template(
        "CameraRig",
        "the main camera (tag \"MainCamera\") pitched 45 degrees down, following its CameraController.Player",
        [](engine::Engine&, GameObject& rig) {
            rig.tag = "MainCamera";
            // This pitch stays as long as FollowRotation is off, since following then sets only
            // the position. With the default offset of 10 up and 8 back, the view's centre line
            // reaches the target's height 10 units ahead, 2 units beyond the target.
            rig.transform().SetRotation(engine::Quaternion::Euler(45, 0, 0));
            rig.AddComponent<engine::Camera>();
            rig.AddComponent<CameraController>();
        });
}

}  // namespace Players
