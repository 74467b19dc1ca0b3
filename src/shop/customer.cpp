/*
 * Dresses a customer at random when its object wakes and retires it when it touches the exit zone.
 * Retiring empties its hold point, then puts the customer into its pool and switches it off. Since
 * the look is picked once per object, a customer reused from the pool keeps it.
 */
#include "shop/customer.h"

#include "foundation/helpers/helper_functions.h"
#include "foundation/pooling/pool_shortcuts.h"
#include "platform/core/random.h"
#include "platform/level/kinds.h"
#include "platform/physics/collider.h"

using Utility::HelperFunctions;

void Customer::Awake() {
    BaseAgent::Awake();
    RandomCustomerVisual();
}

void Customer::RandomCustomerVisual() {
    auto pickOne = [](const std::vector<engine::Handle<engine::GameObject>>& list) {
        if (list.empty()) return;
        // The upper bound is exclusive: three shirts give 0, 1 or 2, each a valid index.
        const int chosen = engine::Random::Range(0, static_cast<int>(list.size()));
        HelperFunctions::EnableGO(list[static_cast<std::size_t>(chosen)].get());
    };
    pickOne(TShirtList);
    pickOne(HairList);
    if (Glasses) HelperFunctions::ToggleGO(Glasses.get(), engine::Random::Range(0, 5) == 1);
}

void Customer::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("ExitPoint")) return;
    if (engine::Transform* hold = ClothHoldPoint.get()) {
        // A snapshot: reparenting changes the children. Its storage is taken from the member for
        // the call, so that a call from inside this one would start a list of its own.
        std::vector<engine::Transform*> carried = std::move(_carried);
        carried.assign(hold->children().begin(), hold->children().end());
        for (engine::Transform* item : carried) HelperFunctions::DisableGO(&item->gameObject());
        // Detached in place (world pose kept), so that the next use of this customer starts with
        // an empty hold point.
        for (engine::Transform* item : carried) item->SetParent(nullptr, true);
        // Emptied before it is handed back: no pointers to released items stay behind, while the
        // capacity serves the next exit.
        carried.clear();
        _carried = std::move(carried);
    }
    Pooling::PoolShortcuts::Pool(this, kPoolName);
    HelperFunctions::DisableGO(this);
}

void Customer::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<Customer>("Customer")
        .Field("Animator", &Customer::Animator)
        .Field("ClothHoldPoint", &Customer::ClothHoldPoint)
        .Field("TShirtList", &Customer::TShirtList)
        .Field("HairList", &Customer::HairList)
        .Field("Glasses", &Customer::Glasses);
}
