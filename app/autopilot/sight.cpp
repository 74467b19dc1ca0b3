/*
 * Takes a snapshot of the scene into the fields and lists of Sight. Look reads the screen controls
 * first, since `playing` depends on them, then the player's stacks and the camera, and then makes
 * one pass over the engine's components, sorting them by type into the lists. Loose items are
 * settled only after that pass, when the contents of the machine piles are known. The next Look
 * empties the lists but keeps their storage; character and cameraYaw keep their former values when
 * there is no player or main camera.
 */
#include "autopilot/sight.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <typeinfo>

#include "levels/app_scenes.h"
#include "managers/game/game_manager.h"
#include "platform/camera/camera.h"
#include "platform/joystick/floating_joystick.h"
#include "platform/physics/collider.h"
#include "platform/rendering/renderer.h"
#include "platform/sdk/publisher.h"
#include "platform/ui/button.h"
#include "player/player_controller.h"
#include "production/cloth_machine.h"
#include "production/cloth_machine_output.h"
#include "production/trashcan.h"
#include "props/set_state_when_player_touch.h"
#include "shop/cash_stack.h"
#include "shop/checkout.h"
#include "shop/coin_ui.h"
#include "sources/cotton.h"
#include "sources/cotton_plant.h"
#include "sources/iron.h"
#include "sources/iron_mine.h"
#include "sources/sheep.h"
#include "sources/wool.h"
#include "stacks/cloth_stack_controller.h"
#include "stacks/stack_controller.h"
#include "tutorial/arrow.h"
#include "upgrades/purchase_panel_ui.h"
#include "workers/worker_spawners.h"

namespace Autopilot {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kOnTheGround = 0.6f;  // metres: items lower than this lie on the ground

// World z becomes the vector's y and the height is dropped, so a `.y` on a ground place is never a
// height.
Vector2 Ground(Vector3 p) { return {p.x, p.z}; }

// The first trigger collider on the component's object, or null.
const engine::Collider* TriggerOf(const engine::Component& c) {
    const engine::Collider* found = nullptr;
    c.gameObject().ForEachComponent<engine::Collider>([&found](const engine::Collider* collider) {
        if (!found && collider->isTrigger) found = collider;
    });
    return found;
}

// Where standing counts: the middle of the object's trigger zone, else the object itself.
Vector2 ZoneOf(const engine::Component& c) {
    if (const engine::Collider* zone = TriggerOf(c)) return Ground(zone->bounds().center);
    return Ground(c.transform().position());
}

// Takes lists of pointers to components, where Shows takes a game object. Null entries are passed
// over, and an empty list shows nothing.
template <class List>
bool AnyShows(const List& parts) {
    return std::any_of(parts.begin(), parts.end(),
                       [](const auto& part) { return part && part->gameObject().activeInHierarchy(); });
}

bool Shows(const engine::GameObject* object) { return object && object->activeInHierarchy(); }

// Without a trigger the box shrinks to the object's own position, so callers that take the middle
// of the box still get a usable place.
GroundBox TriggerBox(const engine::Component& c) {
    if (const engine::Collider* zone = TriggerOf(c)) {
        const engine::Bounds bounds = zone->bounds();
        return {Ground(bounds.min()), Ground(bounds.max())};
    }
    const Vector2 at = Ground(c.transform().position());
    return {at, at};
}

// The whole number a label shows, its tags (the coin sprite) left out.
std::optional<long long> Number(const engine::TextLabel* label) {
    if (!label) return std::nullopt;
    const std::string text = label->plainText();
    long long value = 0;
    // Reading stops at the first character that is not part of the number, so "250 left" gives
    // 250. Empty text, text that starts with something else and a value too large for long long
    // all give no number.
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) return std::nullopt;
    return value;
}

// A hiring point of any kind: open while its ring shows and its lock sign does not.
template <class Spawner>
bool SeeHiringPoint(const engine::Component* c, Sight& sight) {
    const auto* spawner = dynamic_cast<const Spawner*>(c);
    if (!spawner) return false;
    const engine::Ring* ring = spawner->Disc.get();
    if (ring && Shows(&ring->gameObject()) && !Shows(spawner->LockedUI.get())) {
        const auto* worker = spawner->CurrentWorker();
        sight.hiringPoints.push_back({c->GetInstanceID(), ZoneOf(*spawner), worker && Shows(&worker->gameObject())});
    }
    const engine::Button* button = spawner->RewardedButton.get();
    if (button && button->IsPressable())
        if (auto at = button->touchPoint()) sight.hireButton = at;
    return true;
}

}  // namespace

void Sight::Look(engine::Engine& engine) {
    // Must come before `playing` is worked out, or a control from the last look could make a
    // running level seem stopped.
    control.reset();
    for (std::string_view name : {Levels::StartButtonName, Levels::NextLevelButtonName, Levels::TryAgainButtonName}) {
        const engine::GameObject* object = engine.Find(name);
        const engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
        if (!button || !button->IsPressable()) continue;
        control = button->touchPoint();
        // The first name in the list with a pressable button and a touch point wins; a button
        // without a touch point lets the search go on.
        if (control) break;
    }

    const auto& game = Managers::GameManager::Instance;
    const Players::Player* player = game ? game->player.get() : nullptr;
    // An inactive player object also counts as not playing, though its stacks and position are
    // still read below.
    playing = !control && player && player->gameObject().activeInHierarchy();
    advertisement = engine::Publisher::IsShowingAd();
    joystick = player && player->PlayerController &&
               Shows(player->PlayerController->Joystick ? &player->PlayerController->Joystick->gameObject() : nullptr);
    // Both loads are reset here, so without a player, or without one of the stacks, the counts and
    // limits read 0 rather than old values.
    back = {};
    hands = {};
    if (player) {
        character = Ground(player->transform().position());
        if (const StackController* stack = player->ResourceStackController.get()) {
            back.count = stack->Count();
            back.limit = stack->StackLimit;
            // The type's numeric value is the index into the array, so a new resource type needs a
            // larger array in Carried. Empty slots are skipped here, while count comes from the
            // stack itself.
            for (const auto& item : stack->Stack.StackItemList)
                if (item) ++back.resources[static_cast<std::size_t>(item->ResourceType)];
        }
        if (const ClothStackController* stack = player->ClothStackController.get()) {
            hands.count = stack->Count();
            hands.limit = stack->StackLimit;
            for (const auto& item : stack->Stack.StackItemList)
                if (item) ++hands.clothes[static_cast<std::size_t>(item->Type)];
        }
    }
    if (const engine::Camera* camera = engine::Camera::main()) cameraYaw = camera->transform().eulerAngles().y;

    sources.clear();
    loose.clear();
    counters.clear();
    piles.clear();
    solids.clear();
    panels.clear();
    hiringPoints.clear();
    arrows.clear();
    finishes.clear();
    trashcans.clear();
    hireButton.reset();
    balance.reset();
    const engine::GameObject* body = player ? &player->gameObject() : nullptr;
    // Climbs from the component through its parents, so colliders on child objects of the player
    // count as the player's too. With no player, body is null and nothing matches.
    const auto mine = [body](const engine::Component& c) {
        for (const engine::Transform* t = &c.transform(); t; t = t->parent())
            if (&t->gameObject() == body) return true;
        return false;
    };
    // These lists are members only to keep their storage; the pointers in them are used within
    // this call and cleared at the start of the next.
    std::vector<const StackItem*>& onPiles = _onPiles;
    onPiles.clear();
    std::vector<const StackItem*>& lying = _lying;
    lying.clear();
    // The last look's machines give their lists to this look's, so that their storage stays; last
    // first, so that each machine takes back its own lists, of the sizes it needs.
    for (auto it = machines.rbegin(); it != machines.rend(); ++it) _spareMachines.push_back(std::move(*it));
    machines.clear();

    engine.ForEachObjectOfType<engine::Component>(false, [&](engine::Component* c) {
        // Comparing typeid matches the exact class only, so a class derived from Cotton or Sheep
        // would not be seen here. The branches with dynamic_cast also accept derived classes.
        const std::type_info& type = typeid(*c);
        if (type == typeid(Cotton) || type == typeid(Wool) || type == typeid(Iron)) {
            const auto& item = static_cast<const StackItem&>(*c);
            // An item that passes is only a candidate: the machine whose pile holds it may come
            // later in the pass, so the piles are checked after it.
            if (!item.IsStacked() && item.transform().position().y < kOnTheGround) lying.push_back(&item);
        } else if (type == typeid(CottonPlant)) {
            const auto& plant = static_cast<const CottonPlant&>(*c);
            sources.push_back({c->GetInstanceID(), Ground(c->transform().position()), ResourceType::Cotton,
                               AnyShows(plant.CottonList)});
        } else if (type == typeid(Sheep)) {
            const auto& sheep = static_cast<const Sheep&>(*c);
            sources.push_back({c->GetInstanceID(), Ground(c->transform().position()), ResourceType::Wool,
                               std::any_of(sheep.WoolList.begin(), sheep.WoolList.end(),
                                           [](const auto& tuft) { return Shows(tuft.get()); })});
        } else if (type == typeid(IronMine)) {
            const auto& ore = static_cast<const IronMine&>(*c);
            sources.push_back({c->GetInstanceID(), Ground(c->transform().position()), ResourceType::Iron,
                               std::any_of(ore.IronMineList.begin(), ore.IronMineList.end(),
                                           [](const auto& piece) { return Shows(piece.get()); })});
        } else if (const auto* machine = dynamic_cast<const ClothMachine*>(c)) {
            // The record may come from an earlier look with its old id and zone, so both are set
            // before it is stored.
            Machine seen = TakeSpareMachine();
            seen.id = c->GetInstanceID();
            seen.zone = ZoneOf(*machine);
            for (const auto& input : machine->StackInputList) {
                // Each input has its own count, but the limit is the machine's single one,
                // repeated for each entry.
                seen.inputs.push_back(
                    {input.InputType, static_cast<int>(input.StackItemList.size()), machine->StackInputLimit});
                // Noted so that items on a machine's pile are not reported as loose, even where
                // they lie low and do not count as stacked.
                for (const auto& item : input.StackItemList) onPiles.push_back(item.get());
            }
            for (const auto& output : machine->StackOutputList) {
                if (!output.ClothingTemplate) continue;
                // An output with no object of its own is collected at the machine's zone.
                seen.outputs.push_back({output.ClothingTemplate->Type, static_cast<int>(output.ClothList.size()),
                                        machine->StackOutputLimit, output.Output ? ZoneOf(*output.Output) : seen.zone});
            }
            machines.push_back(std::move(seen));
        } else if (const auto* checkout = dynamic_cast<const Checkout*>(c)) {
            counters.push_back({c->GetInstanceID(), checkout->Type, ZoneOf(*checkout),
                                static_cast<int>(checkout->ClothList.size()), checkout->ClothLimit});
        } else if (const auto* pile = dynamic_cast<const CashStack*>(c)) {
            piles.push_back({c->GetInstanceID(), ZoneOf(*pile), static_cast<int>(pile->CashList.size())});
        } else if (const auto* trashcan = dynamic_cast<const Trashcan*>(c)) {
            // No fallback to the object's position here: a trashcan without its trigger collider
            // is left out.
            if (const engine::Collider* zone = trashcan->TriggerCollider.get()) {
                const engine::Bounds bounds = zone->bounds();
                trashcans.push_back(
                    {c->GetInstanceID(), Ground(bounds.center), {Ground(bounds.min()), Ground(bounds.max())}, 0});
            }
        } else if (const auto* counter = dynamic_cast<const CoinUI*>(c)) {
            // A label that cannot be read leaves the balance as it was; with several readable
            // counters the last one visited stands.
            if (auto value = Number(counter->TotalCoinText.get())) balance = value;
        } else if (const auto* panel = dynamic_cast<const PurchasePanelUI*>(c)) {
            const auto price = Number(panel->PriceText.get());
            // A bought panel is on its way out (or left standing, done); a free one is bought by
            // stepping on.
            if (price && *price >= 0 && !panel->IsUnlocked()) {
                const GroundBox box = TriggerBox(*panel);
                // The middle of a box from (2, 4) to (6, 8) is (4, 6). For a panel without a
                // trigger both corners are equal, and this gives that same point.
                panels.push_back({c->GetInstanceID(), (box.min + box.max) * 0.5f, box, *price});
            }
        } else if (SeeHiringPoint<SheepWorkerSpawner>(c, *this) || SeeHiringPoint<CottonWorkerSpawner>(c, *this) ||
                   SeeHiringPoint<IronWorkerSpawner>(c, *this)) {
        } else if (type == typeid(Arrow)) {
            // A hidden arrow keeps its place but draws nothing: its parts' renderers are off.
            const auto& parts = c->transform().children();
            if (std::any_of(parts.begin(), parts.end(), [](const engine::Transform* part) {
                    const auto* renderer = part->gameObject().GetComponent<engine::Renderer>();
                    return renderer && renderer->enabled() && part->gameObject().activeSelf();
                }))
                arrows.push_back(Ground(c->transform().position()));
        } else if (const auto* finish = dynamic_cast<const SetStateWhenPlayerTouch*>(c)) {
            // The component can set other states too; only the zones that complete the level
            // belong in this list.
            if (finish->state == Managers::GameStates::LEVELCOMPLETE) {
                const GroundBox box = TriggerBox(*finish);
                finishes.push_back({c->GetInstanceID(), (box.min + box.max) * 0.5f, box, 0});
            }
        } else if (const auto* collider = dynamic_cast<const engine::Collider*>(c)) {
            // Triggers can be walked through and disabled colliders do not block. The player's own
            // must stay out, since a character inside a solid box would find every line from it
            // blocked. The return leaves only this callback, and the pass goes on.
            if (collider->isTrigger || !collider->isActiveAndEnabled() || mine(*collider)) return;
            const engine::Bounds bounds = collider->bounds();
            solids.push_back({Ground(bounds.min()), Ground(bounds.max())});
        }
    });
    // Compares addresses, so an item is dropped only if that very object is on a pile. The null
    // entries a pile may have added match nothing, because lying holds only real items.
    for (const StackItem* item : lying)
        if (std::find(onPiles.begin(), onPiles.end(), item) == onPiles.end())
            loose.push_back({item->GetInstanceID(), Ground(item->transform().position()), item->ResourceType});
}

// Takes from the back, where Look put the first machine of the last look, so records come out in
// their former order as long as the scene is visited alike. Clearing the lists keeps their
// capacity, while id and zone keep old values that the caller must overwrite. With none to spare,
// a fresh record is returned.
Sight::Machine Sight::TakeSpareMachine() {
    if (_spareMachines.empty()) return {};
    Machine machine = std::move(_spareMachines.back());
    _spareMachines.pop_back();
    machine.inputs.clear();
    machine.outputs.clear();
    return machine;
}

}  // namespace Autopilot
