/*
 * Assembles workers and hiring points in code, object by object, and offers the same recipes to
 * level files. BuildWorker and BuildSpawner hold the shared construction, and thin functions
 * supply the types, flag, tool and colour of each kind. A recipe runs either through a Make
 * function, which builds a fresh template and returns its main component, or through the entries
 * set up by RegisterKinds. The two routes differ for a hiring point: the Make function is handed
 * its worker, while the registered recipe looks the worker up by kind name.
 */
#include "workers/workers_templates.h"

#include <string>

#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/level/kinds.h"
#include "platform/level/known_kinds.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/physics.h"
#include "platform/rendering/renderer.h"
#include "platform/shapes/shapes.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "sources/ai_destination_controller.h"
#include "workers/worker_spawners.h"

using engine::GameObject;
using engine::Vector3;

namespace WorkersTemplates {
namespace {

// The position is local to the parent, so offsets add up: a tool at {0.5, 0, 0.3} under a "Visual"
// at {0, 1, 0} sits at {0.5, 1, 0.3} from the worker's root.
GameObject& Child(engine::Engine& engine, GameObject& parent, const char* name, Vector3 at) {
    GameObject& child = engine.CreateObject(name, &parent.transform());
    child.transform().SetLocalPosition(at);
    return child;
}

// `flag` serves twice, as the bool that drives "Work" and as the end of the controller's name:
// "Cropping" gives "WorkerCropping". The worker has to set a bool of exactly this name to start
// its harvesting animation.
template <class ToolHook>
std::shared_ptr<const engine::AnimatorController> WorkerAnimator(const char* flag) {
    using engine::AnimatorCondition, engine::AnimatorConditionMode;
    auto controller = std::make_shared<engine::AnimatorController>(std::string("Worker") + flag);
    controller->AddBool("Move");
    controller->AddBool("Idle", true);
    controller->AddBool(flag);
    controller->AddBool("Stacking");
    controller->AddTrigger("Cheer");
    // The hand hook goes on the three looping states and not on "Cheer", so this hook leaves
    // "Stacking" as it was while the cheer plays.
    for (const char* state : {"Idle", "Walk", "Work"}) {
        controller->AddState(state, {.loop = true});
        controller->AddBehaviour<WorkerHandStateBehaviour>(state);
    }
    controller->AddState("Cheer", {.length = 0.75f});
    controller->AddBehaviour<ToolHook>("Work");
    const AnimatorCondition on{AnimatorConditionMode::If, flag}, off{AnimatorConditionMode::IfNot, flag},
        move{AnimatorConditionMode::If, "Move"}, idle{AnimatorConditionMode::If, "Idle"},
        cheer{AnimatorConditionMode::If, "Cheer"};
    controller->AddAnyStateTransition("Cheer", {cheer});
    // Starting from any state, harvesting needs no separate link from "Idle" and from "Walk".
    controller->AddAnyStateTransition("Work", {on});
    // "Work" has no direct way to "Walk": a worker that stops harvesting while "Move" is on passes
    // through "Idle" first.
    controller->AddTransition("Work", "Idle", {off});
    // With no condition, the cheer ends on exit time alone. The time is a share of the state's
    // length, so 1 means after the full 0.75 s.
    controller->AddTransition("Cheer", "Idle", {}, {.hasExitTime = true, .exitTime = 1});
    // The two directions read different bools, so they must be set as a pair. Clearing "Move"
    // without setting "Idle" leaves the worker in "Walk", and with both on it would keep swapping
    // between the two states.
    controller->AddTransition("Idle", "Walk", {move});
    controller->AddTransition("Walk", "Idle", {idle});
    return controller;
}

// Builds the parts first and adds TWorker near the end, when everything its fields point to
// exists. `tool` is a pointer to a member, which lets one body fill the differently named tool
// field of each worker type.
template <class TWorker, class TCollector, class ToolHook>
void BuildWorker(engine::Engine& engine, GameObject& root, const char* flag, const char* toolName,
                 engine::Handle<GameObject> TWorker::*tool, engine::Color hiredColour) {
    auto& agent = root.AddComponent<engine::NavMeshAgent>();
    agent.SetRadius(0.4f);
    agent.SetStoppingDistance(0.1f);
    root.AddComponent<AIDestinationController>();
    // Kinematic and without gravity, the body is neither pushed nor dropped by physics, which
    // leaves its movement to the navigation agent.
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    // The body zone comes first: the worker takes its object's first collider. It holds the
    // harvesting zone's centre, where thrown items land.
    auto& zone = root.AddComponent<engine::BoxCollider>();
    zone.isTrigger = true;
    // Raised by half its height, the box stands on the root's origin: it covers heights 0 to 2 and
    // 0.6 to each side. Its centre {0, 1, 0} is also where "Collector" is placed, so moving one
    // means moving the other.
    zone.size = {1.2f, 2, 1.2f};
    zone.center = {0, 1, 0};
    auto& animator = root.AddComponent<engine::Animator>(WorkerAnimator<ToolHook>(flag));

    GameObject& visual = Child(engine, root, "Visual", {0, 1, 0});
    auto& renderer = visual.AddComponent<engine::Renderer>(engine::PrimitiveType::Capsule);
    GameObject& toolObject = Child(engine, visual, toolName, {0.5f, 0, 0.3f});
    // Hidden from the start, because the hook on "Work" shows the tool only on entering that
    // state.
    toolObject.SetActive(false);

    GameObject& anchor = Child(engine, root, "ResourceStack", {0, 1, -0.6f});
    GameObject& sign = Child(engine, anchor, "MaxStackSprite", {});
    sign.AddComponent<engine::Renderer>(engine::PrimitiveType::Quad);
    // The sign starts both switched off and at zero scale, so showing it takes activating it and
    // scaling it up.
    sign.transform().SetLocalScale(Vector3::zero());
    sign.SetActive(false);
    auto& stack = anchor.AddComponent<StackController>();
    stack.Parent = anchor.transform();
    stack.MaxStackSprite = sign;

    GameObject& collector = Child(engine, root, "Collector", {0, 1, 0});
    collector.tag = "WorkerCollector";
    auto& reach = collector.AddComponent<engine::SphereCollider>();
    reach.isTrigger = true;
    // The sphere is centred 1 above the ground, so its reach shrinks lower down: 1.2 at the height
    // of its centre, but about 0.66 at ground level, the root of 1.44 - 1.
    reach.radius = 1.2f;
    auto& listener = collector.AddComponent<TCollector>();

    auto& worker = root.AddComponent<TWorker>();
    worker.Animator = animator;
    worker.ResourceStackController = stack;
    worker.CollectorCollider = reach;
    worker.RendererList.emplace_back(&renderer);
    worker.ActiveMaterial =
        std::make_shared<engine::Material>(engine::Material{"HiredWorker", "Standard", hiredColour});
    worker.*tool = toolObject;
    // The link back to the worker has to wait until here, since the collector is added before the
    // worker exists.
    listener.WorkerController = worker;
}

// TWorker is deduced from the argument, so callers name only the spawner type. `worker` is stored
// as the template to hire from and is not changed here.
template <class TSpawner, class TWorker>
void BuildSpawner(engine::Engine& engine, GameObject& root, TWorker* worker) {
    auto& zone = root.AddComponent<engine::BoxCollider>();
    zone.isTrigger = true;
    zone.size = {2, 1, 2};
    zone.center = {0, 0.5f, 0};
    auto& spawner = root.AddComponent<TSpawner>();
    spawner.WorkerTemplate = worker;
    // The zone ends 1 from the centre, so this point lies 1.5 beyond its edge. A worker's body
    // box, 0.6 to each side, then reaches back to -1.9 and stays out of the zone.
    spawner.SpawnPoint = Child(engine, root, "SpawnPoint", {0, 0, -2.5f});
    GameObject& lock = Child(engine, root, "LockedUI", {0, 1.5f, 0});
    lock.AddComponent<engine::SpriteDisplay>().sprite = "Lock";
    spawner.LockedUI = lock;
    // The small lift keeps the ring from sharing the plane of a ground at height 0, where the two
    // would flicker.
    GameObject& disc = Child(engine, root, "Disc", {0, 0.03f, 0});
    disc.transform().SetLocalRotation(engine::Quaternion::Euler(90, 0, 0));  // shapes lie in local x-y
    auto& ring = disc.AddComponent<engine::Ring>();
    ring.Radius = 0.9f;
    ring.Thickness = 0.12f;
    // An end angle of 0 leaves the ring with no arc to draw until something advances it.
    ring.AngRadiansEnd = 0;
    disc.SetActive(false);
    spawner.Disc = ring;

    GameObject& canvas = Child(engine, root, "HireCanvas", {});
    canvas.AddComponent<engine::Canvas>().sortingOrder = 5;
    canvas.AddComponent<engine::RectTransform>();
    GameObject& hire = Child(engine, canvas, "RewardedButton", {0, -200, 0});
    hire.AddComponent<engine::RectTransform>().sizeDelta = {320, 120};
    hire.AddComponent<engine::Image>().sprite = "HireWorker";
    spawner.RewardedButton = hire.AddComponent<engine::Button>();
    // Measured from the middle of the 320 by 120 hire button, whose corner is at {160, 60}, so the
    // close button straddles the upper right corner.
    GameObject& close = Child(engine, hire, "CloseButton", {170, 70, 0});
    close.AddComponent<engine::RectTransform>().sizeDelta = {60, 60};
    close.AddComponent<engine::Image>().sprite = "Close";
    spawner.CloseButton = close.AddComponent<engine::Button>();
    // The close button is a child of the hire button, so switching this one object on or off shows
    // or hides both.
    hire.SetActive(false);
}

// T cannot be deduced and has to be named by the caller. The result is dereferenced directly, so
// `build` must add a T to the root it is given.
template <class T>
T& Made(engine::Engine& engine, const char* name, void (*build)(engine::Engine&, GameObject&)) {
    GameObject& root = engine.CreateTemplate(name);
    build(engine, root);
    return *root.GetComponent<T>();
}

// Separate from Made because the recipe needs the worker as well, which a plain function pointer
// taking only engine and root cannot carry.
template <class TSpawner, class TWorker>
TSpawner& MadeSpawner(engine::Engine& engine, const char* name, TWorker& worker) {
    GameObject& root = engine.CreateTemplate(name);
    BuildSpawner<TSpawner>(engine, root, &worker);
    return *root.GetComponent<TSpawner>();
}

// A hiring point made from its kind takes the shared worker template of the matching kind, so
// that every hiring point (and every check of a level) uses the one template.
template <class TSpawner, class TWorker>
void BuildSpawnerKind(engine::Engine& engine, GameObject& root, const char* workerKind) {
    // `workerKind` must be a name registered as a template in RegisterKinds, and its recipe must
    // add a TWorker for the hiring point to have something to hire.
    GameObject& worker = engine::level::Kinds::Of(engine).SharedTemplate(workerKind);
    BuildSpawner<TSpawner>(engine, root, worker.GetComponent<TWorker>());
}

// The worker template comes with the kind; the fields are offered once their kind is.
template <class TSpawner, class TField>
void RegisterSpawner(engine::level::Kinds& kinds, const char* name) {
    auto kind = kinds.Register<TSpawner>(name);
    // The check is made at the moment of registration, so the kinds of the fields have to be
    // registered before this for "FieldList" to be offered to levels.
    if (engine::level::IsKnown<TField>(kinds)) kind.Field("FieldList", &TSpawner::FieldList);
    kind.Field("SpawnPoint", &TSpawner::SpawnPoint)
        .Field("LockedUI", &TSpawner::LockedUI)
        .Field("Disc", &TSpawner::Disc)
        .Field("RewardedButton", &TSpawner::RewardedButton)
        .Field("CloseButton", &TSpawner::CloseButton)
        .Field("EnableTimer", &TSpawner::EnableTimer, engine::level::Range{0, 3600});
}

}  // namespace

// The three workers differ only in what is passed here: types, animation flag, tool and material
// colour. The tool's name merely labels the object; the member pointer is what connects it to the
// worker.
void BuildSheepWorker(engine::Engine& engine, GameObject& root) {
    BuildWorker<SheepWorker, SheepCollector, WorkerCropStateBehaviour>(engine, root, "Cropping", "Scissors",
                                                                       &SheepWorker::Scissors, {0.9f, 0.9f, 1, 1});
}
void BuildCottonWorker(engine::Engine& engine, GameObject& root) {
    BuildWorker<CottonWorker, CottonCollector, WorkerHarvestStateBehaviour>(engine, root, "Harvesting", "Scythe",
                                                                            &CottonWorker::Scythe, {1, 1, 0.8f, 1});
}
void BuildIronWorker(engine::Engine& engine, GameObject& root) {
    BuildWorker<IronWorker, IronCollector, WorkerMineStateBehaviour>(engine, root, "Mining", "Pickaxe",
                                                                     &IronWorker::Pickaxe, {0.8f, 0.8f, 0.8f, 1});
}

SheepWorker& MakeSheepWorker(engine::Engine& engine) {
    return Made<SheepWorker>(engine, "SheepWorker", &BuildSheepWorker);
}
CottonWorker& MakeCottonWorker(engine::Engine& engine) {
    return Made<CottonWorker>(engine, "CottonWorker", &BuildCottonWorker);
}
IronWorker& MakeIronWorker(engine::Engine& engine) { return Made<IronWorker>(engine, "IronWorker", &BuildIronWorker); }

SheepWorkerSpawner& MakeSheepWorkerSpawner(engine::Engine& engine, SheepWorker& worker) {
    return MadeSpawner<SheepWorkerSpawner>(engine, "SheepWorkerSpawner", worker);
}
CottonWorkerSpawner& MakeCottonWorkerSpawner(engine::Engine& engine, CottonWorker& worker) {
    return MadeSpawner<CottonWorkerSpawner>(engine, "CottonWorkerSpawner", worker);
}
IronWorkerSpawner& MakeIronWorkerSpawner(engine::Engine& engine, IronWorker& worker) {
    return MadeSpawner<IronWorkerSpawner>(engine, "IronWorkerSpawner", worker);
}

void RegisterKinds(engine::level::Kinds& kinds) {
    // The ring kind is ensured ahead of the spawners, whose "Disc" field refers to a ring.
    engine::level::EnsureKind<engine::Ring>(kinds, "Ring");
    SheepWorker::RegisterKind(kinds);
    CottonWorker::RegisterKind(kinds);
    IronWorker::RegisterKind(kinds);
    SheepCollector::RegisterKind(kinds);
    CottonCollector::RegisterKind(kinds);
    IronCollector::RegisterKind(kinds);
    RegisterSpawner<SheepWorkerSpawner, SheepField>(kinds, "SheepWorkerSpawner");
    RegisterSpawner<CottonWorkerSpawner, CottonField>(kinds, "CottonWorkerSpawner");
    RegisterSpawner<IronWorkerSpawner, IronField>(kinds, "IronWorkerSpawner");
    // This name is also the key by which the hiring point's recipe finds its worker, so the two
    // strings must change together.
    kinds.Template("SheepWorker", "a worker that shears the sheep of its pasture (place it off, as a template)",
                   &BuildSheepWorker);
    kinds.Template("CottonWorker", "a worker that harvests the cotton of its field (place it off, as a template)",
                   &BuildCottonWorker);
    kinds.Template("IronWorker", "a worker that mines the iron of its field (place it off, as a template)",
                   &BuildIronWorker);
    // The lambda binds the worker's kind name, leaving the engine and root as its only arguments.
    // The lookup happens when the recipe runs, not while it is being registered.
    kinds.Template("SheepWorkerSpawner", "a hiring point for sheep workers, one per pasture of FieldList",
                   [](engine::Engine& e, GameObject& root) {
                       BuildSpawnerKind<SheepWorkerSpawner, SheepWorker>(e, root, "SheepWorker");
                   });
    kinds.Template("CottonWorkerSpawner", "a hiring point for cotton workers, one per field of FieldList",
                   [](engine::Engine& e, GameObject& root) {
                       BuildSpawnerKind<CottonWorkerSpawner, CottonWorker>(e, root, "CottonWorker");
                   });
    kinds.Template("IronWorkerSpawner", "a hiring point for iron workers, one per field of FieldList",
                   [](engine::Engine& e, GameObject& root) {
                       BuildSpawnerKind<IronWorkerSpawner, IronWorker>(e, root, "IronWorker");
                   });
}

}  // namespace WorkersTemplates
