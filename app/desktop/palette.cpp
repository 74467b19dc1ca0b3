/*
 * Decides the name, colour and drawing style of a game object by running it through an ordered
 * table of tests and taking the first that passes. The tests look at the object's own components,
 * tag and name, not at its parent's, so a child gets a kind of its own. Narrow tests stand before
 * the broad ones for ground and obstacles; moving an entry can change what objects further down
 * the table become. Lookups and the legend hand out the table's own entries rather than copies, so
 * both speak of the same kinds.
 */
#include "app/desktop/palette.h"

#include <array>
#include <string_view>

#include "platform/navigation/nav_mesh_surface.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/rendering/renderer.h"
#include "player/player_controller.h"
#include "production/cloth_machine.h"
#include "production/clothing.h"
#include "production/trashcan.h"
#include "shop/cash.h"
#include "shop/cash_stack.h"
#include "shop/checkout.h"
#include "shop/customer.h"
#include "sources/cotton_field.h"
#include "sources/cotton_plant.h"
#include "sources/iron_field.h"
#include "sources/iron_mine.h"
#include "sources/sheep.h"
#include "sources/sheep_field.h"
#include "stacks/stack_item.h"
#include "upgrades/base_panel.h"
#include "upgrades/ground_panel_ui.h"
#include "upgrades/purchase_panel_ui.h"
#include "workers/cotton_worker.h"
#include "workers/iron_worker.h"
#include "workers/sheep_worker.h"

namespace Desktop {
namespace {

using engine::Color;
using engine::GameObject;

// A case-sensitive search anywhere in the name: "Lock" is found in "DoorLock2" but not in "Block".
bool NameHas(const GameObject& o, std::string_view part) { return o.name.find(part) != std::string::npos; }

// True if the object has at least one of the listed component types; the fold stops at the first
// one found.
template <class... T>
bool Has(const GameObject& o) {
    return ((o.GetComponent<T>() != nullptr) || ...);
}

// An item of another resource gives false rather than ending the search, so the object goes on to
// the later entries.
bool IsResource(const GameObject& o, ResourceType type) {
    const StackItem* item = o.GetComponent<StackItem>();
    return item && item->ResourceType == type;
}

bool IsClothing(const GameObject& o, Clothing::ClothType type) {
    const Clothing* item = o.GetComponent<Clothing>();
    return item && item->Type == type;
}

// Three signs, tried in turn: a navigation surface, a plane as the renderer's shape, or a name
// that ends in "Ground". The ending matters: "ShopGround" passes, "GroundPanel" does not.
bool IsGround(const GameObject& o) {
    if (o.GetComponent<engine::NavMeshSurface>()) return true;
    const engine::Renderer* r = o.GetComponent<engine::Renderer>();
    return (r && r->shape == engine::PrimitiveType::Plane) || o.name.ends_with("Ground");
}

// A solid collider that nothing moves: walls, rocks, fences.
bool IsObstacle(const GameObject& o) {
    // A rigidbody means that physics can move the object, so it is no fixed obstacle even with a
    // solid collider.
    if (o.GetComponent<engine::Rigidbody>()) return false;
    // Goes through the components one by one because an object may carry several colliders: if the
    // first is a trigger and the second is solid, it still counts as an obstacle.
    for (const auto& component : o.components())
        if (const auto* c = dynamic_cast<const engine::Collider*>(component.get()); c && !c->isTrigger) return true;
    return false;
}

// The test is a plain function pointer, so a lambda in the table must not capture anything. An
// entry that gives no look gets Kind's default, Look::Footprint.
struct Entry {
    Kind kind;
    bool (*matches)(const GameObject&);
};

// First match wins: the character and the carried items first. Locked covers and arrows are known
// by their objects' names.
const std::array kTable = {
    Entry{{"character", Color(0.16f, 0.42f, 0.95f), Look::Solid},
          [](const GameObject& o) { return o.GetComponent<Players::PlayerController>() != nullptr; }},
    Entry{{"harvesting zone", Color(1.0f, 0.9f, 0.3f, 0.25f)},
          [](const GameObject& o) { return o.CompareTag("Collector"); }},
    Entry{{"cotton", Color(0.97f, 0.97f, 0.97f), Look::Solid},
          [](const GameObject& o) { return IsResource(o, ResourceType::Cotton); }},
    Entry{{"wool", Color(0.96f, 0.88f, 0.68f), Look::Solid},
          [](const GameObject& o) { return IsResource(o, ResourceType::Wool); }},
    Entry{{"iron", Color(0.55f, 0.57f, 0.60f), Look::Solid},
          [](const GameObject& o) { return IsResource(o, ResourceType::Iron); }},
    Entry{{"T-shirt", Color(0.90f, 0.22f, 0.25f), Look::Solid},
          [](const GameObject& o) { return IsClothing(o, Clothing::ClothType::Tshirt); }},
    Entry{{"robes", Color(0.58f, 0.32f, 0.80f), Look::Solid},
          [](const GameObject& o) { return IsClothing(o, Clothing::ClothType::Robes); }},
    Entry{{"pullover", Color(0.98f, 0.58f, 0.15f), Look::Solid},
          [](const GameObject& o) { return IsClothing(o, Clothing::ClothType::Pullover); }},
    Entry{{"jacket", Color(0.15f, 0.65f, 0.62f), Look::Solid},
          [](const GameObject& o) { return IsClothing(o, Clothing::ClothType::Jacket); }},
    Entry{{"bill", Color(0.20f, 0.80f, 0.30f), Look::Solid}, [](const GameObject& o) { return Has<Cash>(o); }},
    Entry{{"locked cover", Color(0.60f, 0.62f, 0.70f, 0.35f), Look::Solid},
          [](const GameObject& o) { return NameHas(o, "Lock") || NameHas(o, "Cover"); }},
    Entry{{"panel", Color(1.0f, 0.82f, 0.10f, 0.6f)},
          [](const GameObject& o) { return Has<BasePanel, PurchasePanelUI, GroundPanelUI>(o); }},
    Entry{{"sheep", Color(0.86f, 0.86f, 0.80f), Look::Solid}, [](const GameObject& o) { return Has<Sheep>(o); }},
    Entry{{"field", Color(0.55f, 0.40f, 0.25f)},
          [](const GameObject& o) { return Has<CottonField, SheepField, IronField, CottonPlant>(o); }},
    Entry{{"mine", Color(0.35f, 0.33f, 0.32f)}, [](const GameObject& o) { return Has<IronMine>(o); }},
    Entry{{"machine", Color(0.30f, 0.45f, 0.65f)}, [](const GameObject& o) { return Has<ClothMachine>(o); }},
    Entry{{"checkout", Color(0.80f, 0.55f, 0.30f)}, [](const GameObject& o) { return Has<Checkout, CashStack>(o); }},
    Entry{{"customer", Color(0.95f, 0.60f, 0.70f), Look::Solid}, [](const GameObject& o) { return Has<Customer>(o); }},
    Entry{{"worker", Color(0.85f, 0.75f, 0.25f), Look::Solid},
          [](const GameObject& o) { return Has<CottonWorker, IronWorker, SheepWorker>(o); }},
    Entry{{"trashcan", Color(0.25f, 0.25f, 0.28f)}, [](const GameObject& o) { return Has<Trashcan>(o); }},
    Entry{{"arrow", Color(1.0f, 0.95f, 0.20f), Look::Solid}, [](const GameObject& o) { return NameHas(o, "Arrow"); }},
    Entry{{"ground", Color(0.47f, 0.66f, 0.38f)}, IsGround},
    Entry{{"obstacle", Color(0.60f, 0.50f, 0.40f)}, IsObstacle},
};

// Has no look of its own either, so an unknown object's triggers show as flat marks and its solid
// colliders as solids.
const Kind kThing{"thing", Color(0.75f, 0.75f, 0.80f)};

}  // namespace

// The order settles objects that pass several tests: a machine named "LockedMachine" becomes a
// "locked cover", because the name test stands before the one for ClothMachine. The reference
// points at a constant that lives as long as the program, so callers may keep its address, as
// ShapeList does.
const Kind& KindOf(const GameObject& object) {
    for (const Entry& entry : kTable)
        if (entry.matches(object)) return entry.kind;
    return kThing;
}

// Built on the first call and shared by the later ones. The pointers stay good because the table
// is a constant array whose entries do not move.
const std::vector<const Kind*>& AllKinds() {
    static const std::vector<const Kind*> kinds = [] {
        std::vector<const Kind*> all;
        for (const Entry& entry : kTable) all.push_back(&entry.kind);
        all.push_back(&kThing);
        return all;
    }();
    return kinds;
}

}  // namespace Desktop
