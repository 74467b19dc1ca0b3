/*
 * Turns bare objects into loose items, sources and fields, and registers the builders that do so
 * under string names. RegisterKinds enters the component kinds first and the templates second; a
 * builder receives the engine and an object and adds the parts to that object. Builders reach each
 * other by name: a field asks for the shared template of its source, and a source for that of its
 * item, so a name passed to SharedTemplate has to match a registered one. AddPlayerCollector
 * stands apart and extends a character that has already been built.
 */
#include "sources/sources_kinds.h"

#include <string>

#include "foundation/triggers/dynamic_trigger.h"
#include "platform/animation/animator.h"
#include "platform/level/kinds.h"
#include "platform/level/template_parts.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/physics.h"
#include "player/player_controller.h"
#include "sources/ai_destination_controller.h"
#include "sources/collector.h"
#include "sources/cotton.h"
#include "sources/cotton_field.h"
#include "sources/cotton_plant.h"
#include "sources/iron.h"
#include "sources/iron_field.h"
#include "sources/iron_mine.h"
#include "sources/sheep.h"
#include "sources/sheep_field.h"
#include "sources/wool.h"

using namespace engine;

namespace Sources {

namespace {

// A loose item: a small pickup trigger tagged like the item.
template <class T>
void BuildItem(GameObject& go, const char* tag) {
    go.tag = tag;
    auto& pickup = go.AddComponent<SphereCollider>();
    pickup.isTrigger = true;
    pickup.radius = 0.3f;
    // The collider has to exist before this line, which stores its address. A stack later switches
    // this same collider off while it carries the item.
    go.AddComponent<T>().TriggerCollider = &pickup;
}

// A trigger zone that tells listeners about itself, on a source's own object.
void AddSourceZone(GameObject& go, const char* tag, Vector3 size) {
    go.tag = tag;
    auto& zone = go.AddComponent<BoxCollider>();
    zone.isTrigger = true;
    zone.size = size;
    // Lifts the box by half its height so that it stands on the object's origin: a sheep's zone,
    // 1.2 high, spans y 0 to 1.2 instead of -0.6 to 0.6.
    zone.center = {0, size.y * 0.5f, 0};
    go.AddComponent<DynamicTrigger>();
}

using engine::level::AddChild;

// An effect that plays once when asked.
ParticleSystem& AddEffect(Engine& engine, GameObject& parent, std::string name, Vector3 localPosition) {
    auto& effect = AddChild(engine, parent, std::move(name), localPosition).AddComponent<ParticleSystem>();
    effect.SetLoop(false);
    effect.SetPlayOnAwake(false);
    effect.SetDuration(0.2f);  // shorter than the quickest pace of hits, so that every hit shows
    // A particle emitted at the end of the 0.2 s run lives on until 0.5 s after the start.
    effect.SetStartLifetime(0.3f);
    return effect;
}

// A field whose template reference names the shared template of the source it lays out.
template <class TField, class TSource>
void BuildField(Engine& engine, GameObject& go, Handle<TSource> TField::*sourceTemplate, const char* sourceKind) {
    // The member pointer selects which handle of TField is set, so one function serves all three
    // fields. TSource is deduced from that handle; sourceKind is a plain string the compiler
    // cannot check, and must name a template that carries a TSource.
    go.AddComponent<TField>().*sourceTemplate = &level::Kinds::Of(engine).SharedTemplate<TSource>(sourceKind);
}

// A sheep: navigation agent, destination feeder, kinematic body, trigger tagged "Sheep" with a
// DynamicTrigger, animation state machine, four tufts and the cut effect.
void BuildSheep(Engine& engine, GameObject& go) {
    auto& agent = go.AddComponent<NavMeshAgent>();
    agent.SetSpeed(1.5f);
    agent.SetRadius(0.6f);
    go.AddComponent<AIDestinationController>();
    // Moved by navigation; the body lets the sheep's trigger hear zones that have none.
    auto& body = go.AddComponent<Rigidbody>();
    // Kinematic and without gravity, so that physics does not compete with the agent for the
    // sheep's position.
    body.isKinematic = true;
    body.useGravity = false;
    AddSourceZone(go, "Sheep", {1.6f, 1.2f, 1.6f});
    Animator& animator = go.AddComponent<Animator>(SheepAnimator());
    Sheep& sheep = go.AddComponent<Sheep>();
    sheep.Animator = &animator;
    sheep.WoolTemplate = &level::Kinds::Of(engine).SharedTemplate<Wool>("Wool");
    // The corners of a 0.6 by 0.6 square, 0.8 above the origin. The loop bound below has to match
    // the number of entries.
    const Vector3 tufts[] = {{-0.3f, 0.8f, 0.3f}, {0.3f, 0.8f, 0.3f}, {-0.3f, 0.8f, -0.3f}, {0.3f, 0.8f, -0.3f}};
    for (int i = 0; i < 4; ++i)
        sheep.WoolList.emplace_back(&AddChild(engine, go, "Tuft" + std::to_string(i), tufts[i]));
    sheep.CropParticle = &AddEffect(engine, go, "CropParticle", {0, 0.8f, 0});
}

// A plant: trigger tagged "CottonPlant" with a DynamicTrigger, its body, three bolls and the hit
// effect.
void BuildCottonPlant(Engine& engine, GameObject& go) {
    AddSourceZone(go, "CottonPlant", {1.2f, 1.2f, 1.2f});
    CottonPlant& plant = go.AddComponent<CottonPlant>();
    plant.CottonTemplate = &level::Kinds::Of(engine).SharedTemplate<Cotton>("Cotton");
    plant.PlantVisual = &AddChild(engine, go, "Visual", {0, 0, 0});
    const Vector3 bolls[] = {{0.2f, 0.9f, 0}, {-0.2f, 0.7f, 0.1f}, {0, 0.8f, -0.2f}};
    for (int i = 0; i < 3; ++i) {
        // A boll keeps the particle system's default loop and start settings, unlike the effects
        // from AddEffect. The list takes the component, where a sheep's list takes the tuft's
        // object.
        auto& boll = AddChild(engine, go, "Boll" + std::to_string(i), bolls[i]).AddComponent<ParticleSystem>();
        boll.transform().SetLocalScale({0.3f, 0.3f, 0.3f});
        plant.CottonList.emplace_back(&boll);
    }
    plant.HarvestParticle = &AddEffect(engine, go, "HarvestParticle", {0, 0.5f, 0});
}

// A mine: trigger tagged "IronMine" with a DynamicTrigger, three ore pieces and the strike effect.
void BuildIronMine(Engine& engine, GameObject& go) {
    AddSourceZone(go, "IronMine", {2, 1.5f, 2});
    IronMine& mine = go.AddComponent<IronMine>();
    mine.IronTemplate = &level::Kinds::Of(engine).SharedTemplate<Iron>("Iron");
    // Ordered from the highest piece (y 1.2) to the lowest (y 0.4), so index 0 in the mine's list
    // is the top one.
    const Vector3 pieces[] = {{0, 1.2f, 0}, {0.4f, 0.7f, 0}, {-0.4f, 0.4f, 0.2f}};
    for (int i = 0; i < 3; ++i)
        mine.IronMineList.emplace_back(&AddChild(engine, go, "Ore" + std::to_string(i), pieces[i]));
    mine.MineParticle = &AddEffect(engine, go, "MineParticle", {0, 1, 0});
}

}  // namespace

std::shared_ptr<const AnimatorController> SheepAnimator() {
    auto controller = std::make_shared<AnimatorController>("Sheep");
    controller->AddBool("Idle", true);
    controller->AddBool("Move");
    controller->AddTrigger("Jump");
    controller->AddState("Idle", {.loop = true});
    controller->AddState("Move", {.loop = true});
    controller->AddState("Jump", {.length = 0.4f});
    // Each direction tests only the bool of the state it leads to, so callers have to keep the two
    // opposite. With both true the machine would swing between Idle and Move; with both false it
    // stays where it is.
    controller->AddTransition("Idle", "Move", {{AnimatorConditionMode::If, "Move"}});
    controller->AddTransition("Move", "Idle", {{AnimatorConditionMode::If, "Idle"}});
    controller->AddAnyStateTransition("Jump", {{AnimatorConditionMode::If, "Jump"}});
    // There is no condition, only the exit time: 1 means the full length, so a jump lasts 0.4 s
    // and then returns to Idle. A sheep whose "Move" is still set goes on from there to Move.
    controller->AddTransition("Jump", "Idle", {}, {.hasExitTime = true, .exitTime = 1});
    return controller;
}

void AddPlayerCollector(GameObject& character) {
    Transform* zone = character.transform().Find("Collector");
    auto* controller = character.GetComponent<Players::PlayerController>();
    // Both parts are checked before anything is added, so a character that lacks either one is
    // logged and left unchanged.
    if (!zone || !controller) {
        Log::Error("Sources: \"" + character.name + "\" has no harvesting zone \"Collector\" or no controller");
        return;
    }
    // The listener sits on the zone's own object, while the controller it drives was found on the
    // character itself.
    zone->gameObject().AddComponent<Collector>().PlayerController = controller;
}

void RegisterKinds(level::Kinds& kinds) {
    // Referenced kinds first, so that the listing reads top-down.
    kinds.Register<DynamicTrigger>("DynamicTrigger");
    kinds.Register<Wool>("Wool").Field("TriggerCollider", &Wool::TriggerCollider);
    kinds.Register<Cotton>("Cotton").Field("TriggerCollider", &Cotton::TriggerCollider);
    kinds.Register<Iron>("Iron").Field("TriggerCollider", &Iron::TriggerCollider);
    AIDestinationController::RegisterKind(kinds);
    Sheep::RegisterKind(kinds);
    SheepField::RegisterKind(kinds);
    CottonPlant::RegisterKind(kinds);
    CottonField::RegisterKind(kinds);
    IronMine::RegisterKind(kinds);
    IronField::RegisterKind(kinds);
    Collector::RegisterKind(kinds);

    // Items come before sources and sources before fields, so a template is already entered when
    // one that refers to it follows.
    kinds.Template("Wool", "a wool item (pool \"Wool\"): a pickup trigger tagged \"Wool\"",
                   [](Engine&, GameObject& go) { BuildItem<Wool>(go, "Wool"); });
    kinds.Template("Cotton", "a cotton item (pool \"Cotton\"): a pickup trigger tagged \"Cotton\"",
                   [](Engine&, GameObject& go) { BuildItem<Cotton>(go, "Cotton"); });
    kinds.Template("Iron", "an iron item (pool \"Iron\"): a pickup trigger tagged \"Iron\"",
                   [](Engine&, GameObject& go) { BuildItem<Iron>(go, "Iron"); });
    kinds.Template("Sheep", "a walking sheep with four tufts, shorn by harvesting zones (pool \"Sheep\")", &BuildSheep);
    kinds.Template("CottonPlant", "a cotton plant with three bolls (pool: the template's name)", &BuildCottonPlant);
    kinds.Template("IronMine", "an iron mine with three ore pieces (pool: the template's name)", &BuildIronMine);
    // The fields need a lambda because BuildField takes two arguments more than a builder is
    // given: the handle to fill and the source's kind name.
    kinds.Template("SheepField", "a pasture centred on the object, where SheepAmount sheep wander",
                   [](Engine& e, GameObject& go) { BuildField(e, go, &SheepField::SheepTemplate, "Sheep"); });
    kinds.Template(
        "CottonField", "a bed of cotton plants laid out on a grid around the object",
        [](Engine& e, GameObject& go) { BuildField(e, go, &CottonField::CottonPlantTemplate, "CottonPlant"); });
    kinds.Template("IronField", "a patch of iron mines laid out on a grid around the object",
                   [](Engine& e, GameObject& go) { BuildField(e, go, &IronField::IronMineTemplate, "IronMine"); });
}

}  // namespace Sources
