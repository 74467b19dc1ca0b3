/*
 * Empties the player's two stacks from the bottom while the player stays in the zone. Two timers
 * fed by physics steps gate the takes: one for the current visit, one between takes. Each take
 * removes an item from its stack, then Throw flies it to the can and switches it off on landing.
 */
#include "production/trashcan.h"

#include "foundation/helpers/helper_functions.h"
#include "foundation/tweens/path_shortcuts.h"
#include "managers/game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/level/kinds.h"
#include "platform/tween/shortcuts.h"
#include "platform/tween/tweens.h"
#include "stacks/cloth_stack_controller.h"
#include "stacks/stack_controller.h"

using engine::Vector3;

void Trashcan::Awake() { TriggerCollider = GetComponent<engine::Collider>(); }

void Trashcan::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player") || !TrashcanLid) return;
    engine::DOLocalRotate(*TrashcanLid, {-50, 180, 0}, 0.5f);
}

void Trashcan::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (TrashcanLid) {
        // The opening turn may still be running if the player leaves quickly; it is stopped so
        // that two turns do not drive the lid at once.
        engine::Tweens::Kill(*TrashcanLid);
        engine::DOLocalRotate(*TrashcanLid, {0, 180, 0}, 0.5f);
    }
    _initialDelay = 0;
}

void Trashcan::OnTriggerStay(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    const float step = engine().time().deltaTime;
    // Both timers are tested before the step is added. From zero with steps of 0.02 s, 38 steps
    // bring the visit to 0.76, 13 more bring _timer to 0.26, and step 52 takes.
    if (_initialDelay >= kVisitWait) {
        if (_timer >= TrashTakeSpeed) {
            RemovePlayerCloth();
            RemovePlayerResource();
            _timer = 0;
        }
        _timer += step;
    }
    _initialDelay += step;
}

void Trashcan::RemovePlayerCloth() {
    const auto& game = Managers::GameManager::Instance;
    ClothStackController* stack = game && game->player ? game->player->ClothStackController.get() : nullptr;
    if (!stack || stack->Count() == 0) return;
    // The front of the list is the bottom of the stack. If its handle is empty, nothing is taken
    // this time.
    Clothing* item = stack->Stack.StackItemList.front().get();
    if (!item) return;
    stack->Deliver(item);
    Throw(item);
}

void Trashcan::RemovePlayerResource() {
    const auto& game = Managers::GameManager::Instance;
    StackController* stack = game && game->player ? game->player->ResourceStackController.get() : nullptr;
    if (!stack || stack->Count() == 0) return;
    StackItem* item = stack->Stack.StackItemList.front().get();
    if (!item) return;
    // Off the stack first, so that the stack no longer counts the item when its flight starts.
    stack->Deliver(item);
    Throw(item);
}

template <class Item>
void Trashcan::Throw(Item* item) {
    engine::Transform& t = item->transform();
    engine::Tweens::Kill(t);  // the stack's own jump or trailing moves
    // Without a Trash point the item flies to the can's own position, raised by the same 0.5.
    const Vector3 end = (Trash ? Trash->position() : transform().position()) + Vector3(0, 0.5f, 0);
    // Holds a handle, not a pointer, because the item may be gone before the flight ends.
    BezierShortcut::DOBezier(t, end, 5, 0.5f, 0, false).OnComplete([item = engine::Handle<Item>(item)] {
        Utility::HelperFunctions::DisableGO(item.get());
    });
}

void Trashcan::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<Trashcan>("Trashcan")
        .Field("Trash", &Trashcan::Trash)
        .Field("TrashcanLid", &Trashcan::TrashcanLid)
        .Field("TrashTakeSpeed", &Trashcan::TrashTakeSpeed, engine::level::Range{0, 10000});
}
