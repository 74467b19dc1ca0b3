#pragma once
// The templates of the shop subsystem, built in code: cash bills and their pile, customers and
// their line (with its spawn point and its exit zone tagged "ExitPoint"), the checkout, and the
// money counter with its flying coin. Each call makes a new template in the running engine;
// pooled copies keep its object name. A level places copies and sets the scene references
// between them (the checkout's line and cash pile).

#include <memory>
#include <string>

#include "platform/animation/animator_controller.h"
#include "platform/core/engine.h"
#include "platform/ui/graphic.h"
#include "production/clothing.h"

class Cash;
class CashStack;
class Checkout;
class CoinUI;
class Customer;
class CustomerLine;

namespace ShopTemplates {

// Bools "Move", "Idle" (on by default) and "Hold"; carrying states while "Hold" is on.
std::shared_ptr<const engine::AnimatorController> CustomerAnimator();

Cash& MakeCash(engine::Engine& engine);
// The pile's corner at its position; the grid grows along +x and +z; a trigger zone over it.
CashStack& MakeCashStack(engine::Engine& engine, Cash& cash);

// A walking customer: navigation agent (stopping on its point), destination feeder, kinematic
// body with a trigger capsule, animator, three shirts and three hair models (all off), glasses
// (off) and the hold point in front of its chest.
Customer& MakeCustomer(engine::Engine& engine);
// A line along its forward (+z) direction with "SpawnPoint" at (-6, 0, 6) and "ExitPoint" at
// (6, 0, 6) (local), the exit carrying a 2 x 2 trigger zone tagged "ExitPoint".
CustomerLine& MakeCustomerLine(engine::Engine& engine, Customer& customer);

// A counter selling `type`, showing the sprite `icon`: its pile rises from "StackPoint" at the
// counter, the till "CashRegister" beside it, the sign and the "full" marker (off) above; the
// player's 2 x 2 trigger zone lies behind it (local z = -1.5), its line is placed in front.
Checkout& MakeCheckout(engine::Engine& engine, Clothing::ClothType type, const std::string& icon);

// The flying coin icon, pooled as "CoinPool".
engine::Image& MakeCoin(engine::Engine& engine);
// A screen canvas with the counter: its coin icon "CoinIcon" and label "TotalCoinText" in the
// top-right corner of a screen of the size at the time of the call.
CoinUI& MakeCoinUI(engine::Engine& engine, engine::Image& coin);

}  // namespace ShopTemplates
