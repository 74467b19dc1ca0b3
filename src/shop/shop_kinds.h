#pragma once
// The shop subsystem's kinds for level files: its component kinds with their editor fields, and
// the templates of cash bills and their pile ("Cash", "CashStack"), customers and their line
// ("Customer", "CustomerLine", with its spawn point and its exit zone tagged "ExitPoint"), the
// checkout ("Checkout") and the money counter with its flying coin ("CoinUI", "Coin"). A level
// places copies and sets the scene references between them (the checkout's line and cash pile).

#include <memory>

#include "platform/animation/animator_controller.h"
#include "platform/level/kinds_fwd.h"

namespace Shop {

// Pass to engine::level::Kinds::Use, after the production kinds (ClothType).
void RegisterKinds(engine::level::Kinds& kinds);

// Bools "Move", "Idle" (on by default) and "Hold"; carrying states while "Hold" is on.
std::shared_ptr<const engine::AnimatorController> CustomerAnimator();

}  // namespace Shop
