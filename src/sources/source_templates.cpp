/*
 * Builds in code the templates that the sources need: loose items, the sheep, plant and mine that
 * give them, and the fields that lay these out. References run from source to item and from field
 * to source, so items are made first and fields last. Small helpers make the shared parts, such as
 * trigger zones, child objects and effects. AddPlayerCollector stands apart: it adds a component
 * to a character that exists already.
 */
#include "sources/source_templates.h"

#include <string>

#include "foundation/triggers/dynamic_trigger.h"
#include "platform/animation/animator.h"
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

namespace SourceTemplates {

namespace {

// The one name serves as object name and as tag. The item keeps a handle to its pickup because
// ResourceThrow::Take switches the collider off for the flight and the end of the last hop
// switches it on again.
template <class T>
T& MakeItem(Engine& engine, const char* name) {
    GameObject& go = engine.CreateTemplate(name);
    go.tag = name;
    auto& pickup = go.AddComponent<SphereCollider>();
    pickup.isTrigger = true;
    pickup.radius = 0.3f;
    T& item = go.AddComponent<T>();
    item.TriggerCollider = &pickup;
    return item;
}

// A trigger zone that tells listeners about itself, on a source's own object.
void AddSourceZone(GameObject& go, const char* tag, Vector3 size) {
    go.tag = tag;
    auto& zone = go.AddComponent<BoxCollider>();
    zone.isTrigger = true;
    zone.size = size;
    // Raised by half its height, the box stands on the object's origin: a height of 1.2 spans 0 to
    // 1.2.
    zone.center = {0, size.y * 0.5f, 0};
    go.AddComponent<DynamicTrigger>();
}

GameObject& AddChild(Engine& engine, GameObject& parent, std::string name, Vector3 localPosition) {
    GameObject& child = engine.CreateObject(std::move(name), &parent.transform());
    child.transform().SetLocalPosition(localPosition);
    return child;
}

// An effect that plays once when asked.
ParticleSystem& AddEffect(Engine& engine, GameObject& parent, std::string name, Vector3 localPosition) {
    auto& effect = AddChild(engine, parent, std::move(name), localPosition).AddComponent<ParticleSystem>();
    effect.SetLoop(false);
    effect.SetPlayOnAwake(false);
    effect.SetDuration(0.2f);  // shorter than the quickest pace of hits, so that every hit shows
    effect.SetStartLifetime(0.3f);
    return effect;
}

// A field whose template reference names the source it lays out.
template <class TField, class TSource>
TField& MakeField(Engine& engine, const char* name, Handle<TSource> TField::*sourceTemplate, TSource& source) {
    // The member pointer lets one function fill a differently named reference in each field type,
    // and a source of the wrong type does not compile.
    TField& field = engine.CreateTemplate(name).AddComponent<TField>();
    field.*sourceTemplate = &source;
    return field;
}

}  // namespace

std::shared_ptr<const AnimatorController> SheepAnimator() {
    auto controller = std::make_shared<AnimatorController>("Sheep");
    // Sheep addresses these parameters by the hash of their names, so the names must match those
    // in its class.
    controller->AddBool("Idle", true);
    controller->AddBool("Move");
    controller->AddTrigger("Jump");
    controller->AddState("Idle", {.loop = true});
    controller->AddState("Move", {.loop = true});
    controller->AddState("Jump", {.length = 0.4f});
    // This transition and the next each test only their own bool, so Idle and Move must not both
    // stay true, or the two states would keep alternating.
    controller->AddTransition("Idle", "Move", {{AnimatorConditionMode::If, "Move"}});
    controller->AddTransition("Move", "Idle", {{AnimatorConditionMode::If, "Idle"}});
    controller->AddAnyStateTransition("Jump", {{AnimatorConditionMode::If, "Jump"}});
    // The jump plays its full 0.4 s and falls back to Idle, from where a true Move leads on to
    // walking.
    controller->AddTransition("Jump", "Idle", {}, {.hasExitTime = true, .exitTime = 1});
    return controller;
}

Wool& MakeWool(Engine& engine) { return MakeItem<Wool>(engine, "Wool"); }
Cotton& MakeCotton(Engine& engine) { return MakeItem<Cotton>(engine, "Cotton"); }
Iron& MakeIron(Engine& engine) { return MakeItem<Iron>(engine, "Iron"); }

Sheep& MakeSheep(Engine& engine, Wool& wool) {
    GameObject& go = engine.CreateTemplate("Sheep");
    auto& agent = go.AddComponent<NavMeshAgent>();
    agent.SetSpeed(1.5f);
    agent.SetRadius(0.6f);
    go.AddComponent<AIDestinationController>();
    // Moved by navigation; the body lets the sheep's trigger hear zones that have none.
    auto& body = go.AddComponent<Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    AddSourceZone(go, "Sheep", {1.6f, 1.2f, 1.6f});
    Animator& animator = go.AddComponent<Animator>(SheepAnimator());
    // Sheep::Awake looks up the DynamicTrigger on this same object, so the zone must be in place
    // before a sheep wakes.
    Sheep& sheep = go.AddComponent<Sheep>();
    sheep.Animator = &animator;
    sheep.WoolTemplate = &wool;
    // Four tufts at the default 3 hits each take 12 hits. The first comes at once and the others a
    // second apart, so shearing a sheep bare takes about 11 s of steady contact with one zone.
    const Vector3 tufts[] = {{-0.3f, 0.8f, 0.3f}, {0.3f, 0.8f, 0.3f}, {-0.3f, 0.8f, -0.3f}, {0.3f, 0.8f, -0.3f}};
    for (int i = 0; i < 4; ++i)
        sheep.WoolList.emplace_back(&AddChild(engine, go, "Tuft" + std::to_string(i), tufts[i]));
    sheep.CropParticle = &AddEffect(engine, go, "CropParticle", {0, 0.8f, 0});
    return sheep;
}

CottonPlant& MakeCottonPlant(Engine& engine, Cotton& cotton) {
    GameObject& go = engine.CreateTemplate("CottonPlant");
    AddSourceZone(go, "CottonPlant", {1.2f, 1.2f, 1.2f});
    CottonPlant& plant = go.AddComponent<CottonPlant>();
    plant.CottonTemplate = &cotton;
    plant.PlantVisual = &AddChild(engine, go, "Visual", {0, 0, 0});
    const Vector3 bolls[] = {{0.2f, 0.9f, 0}, {-0.2f, 0.7f, 0.1f}, {0, 0.8f, -0.2f}};
    for (int i = 0; i < 3; ++i) {
        // The bolls are particle systems that keep their default loop and start settings, unlike
        // the harvest effect made by AddEffect.
        auto& boll = AddChild(engine, go, "Boll" + std::to_string(i), bolls[i]).AddComponent<ParticleSystem>();
        boll.transform().SetLocalScale({0.3f, 0.3f, 0.3f});
        plant.CottonList.emplace_back(&boll);
    }
    plant.HarvestParticle = &AddEffect(engine, go, "HarvestParticle", {0, 0.5f, 0});
    return plant;
}

IronMine& MakeIronMine(Engine& engine, Iron& iron) {
    GameObject& go = engine.CreateTemplate("IronMine");
    AddSourceZone(go, "IronMine", {2, 1.5f, 2});
    IronMine& mine = go.AddComponent<IronMine>();
    mine.IronTemplate = &iron;
    // Listed from the top piece at 1.2 down to the lowest at 0.4, which is also their order in
    // IronMineList.
    const Vector3 pieces[] = {{0, 1.2f, 0}, {0.4f, 0.7f, 0}, {-0.4f, 0.4f, 0.2f}};
    for (int i = 0; i < 3; ++i)
        mine.IronMineList.emplace_back(&AddChild(engine, go, "Ore" + std::to_string(i), pieces[i]));
    mine.MineParticle = &AddEffect(engine, go, "MineParticle", {0, 1, 0});
    return mine;
}

void AddPlayerCollector(GameObject& character) {
    Transform* zone = character.transform().Find("Collector");
    auto* controller = character.GetComponent<Players::PlayerController>();
    // The zone is found by name under the character, and the controller must sit on the character
    // itself. If either is absent, an error is logged and the character gets no Collector.
    if (!zone || !controller) {
        Log::Error("SourceTemplates: \"" + character.name + "\" has no harvesting zone \"Collector\" or no controller");
        return;
    }
    zone->gameObject().AddComponent<Collector>().PlayerController = controller;
}

SheepField& MakeSheepField(Engine& engine, Sheep& sheep) {
    // GridSize, Spacing and SheepAmount keep their defaults, which give 25 cells for 4 sheep.
    return MakeField<SheepField>(engine, "SheepField", &SheepField::SheepTemplate, sheep);
}

CottonField& MakeCottonField(Engine& engine, CottonPlant& plant) {
    return MakeField<CottonField>(engine, "CottonField", &CottonField::CottonPlantTemplate, plant);
}

IronField& MakeIronField(Engine& engine, IronMine& mine) {
    return MakeField<IronField>(engine, "IronField", &IronField::IronMineTemplate, mine);
}

}  // namespace SourceTemplates
