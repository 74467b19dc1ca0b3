/*
 * Checks that the game neither loses nor duplicates items or money. Verify first walks the loaded
 * scenes' components once, listing the items and noting under each instance ID the places that
 * hold it, then judges each listed item by its number of places and whether it is switched on. If
 * the items are in order, it compares the stored balance with the money flows counted since
 * BeginMoney; without that call the money part is skipped. The result is a text on the first
 * problem found, or nothing.
 */
#include "runner/conservation_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <typeinfo>

#include "foundation/pooling/pool_manager.h"
#include "platform/core/game_object.h"
#include "production/cloth_machine.h"
#include "production/clothing.h"
#include "shop/cash.h"
#include "shop/cash_stack.h"
#include "shop/checkout.h"
#include "shop/coin_ui.h"
#include "shop/customer.h"
#include "shop/customer_line.h"
#include "sources/cotton.h"
#include "sources/iron.h"
#include "sources/wool.h"
#include "stacks/cloth_stack_controller.h"
#include "stacks/stack_controller.h"

namespace Runner {
namespace {

constexpr const char* kPool = "its pool";

// Pools are looked up by item type and name. A pool that does not exist holds nothing, so the
// answer is then false. Membership goes by the item's address, not by its name.
template <class T>
bool Queued(const T& item, std::string_view poolName) {
    const auto pool = Pooling::PoolManager<T>::FindPool(poolName);
    return pool && pool->PoolQueue.Contains(&item);
}

// Whether the item waits in one of the pools that take it back: its kind's pool, or the pool of
// items spawned straight onto a stack.
template <class T>
bool InPool(const T& item, std::string_view poolName) {
    return Queued(item, poolName) || Queued(item, item.gameObject().name + "StackItem");
}

double Credited() { return CoinUI::Money[static_cast<std::size_t>(CoinUI::MoneyFlow::Credited)]; }
double Paid() { return CoinUI::Money[static_cast<std::size_t>(CoinUI::MoneyFlow::Paid)]; }

}  // namespace

// The balance comes from the engine's store and the flows from CoinUI's counters, so the money
// check compares two separate records.
double Balance(engine::Engine& engine) { return engine.store().GetFloat(CoinUI::kBalanceKey, 0); }

// Takes the starting point for VerifyMoney. The counters are running totals, so only their growth
// from here on counts; another call starts the comparison afresh.
void ConservationCheck::BeginMoney(engine::Engine& engine) {
    _watchingMoney = true;
    _startBalance = Balance(engine);
    _startCredited = Credited();
    _startPaid = Paid();
}

std::optional<std::string> ConservationCheck::Verify(engine::Engine& engine) {
    if (auto problem = VerifyItems(engine)) return problem;
    return VerifyMoney(engine);
}

// Empty references in a list are ignored. Places are not merged, so an item that stands twice in
// the same list gets two notes and is reported like one held by two owners.
void ConservationCheck::Note(const engine::Component* item, Place place) {
    if (!item) return;
    Seen& seen = _seen[item->GetInstanceID()];
    seen.item = item;
    seen.places.push_back(place);
}

std::optional<std::string> ConservationCheck::VerifyItems(engine::Engine& engine) {
    // The entries stay in the map from one check to the next, and clearing a vector keeps its
    // memory. The old pointers and places must go, or an item would still count as lying where it
    // was last time.
    for (auto& [id, seen] : _seen) {
        seen.item = nullptr;
        seen.places.clear();
    }
    _items.clear();
    _templates.clear();

    // One walk over the loaded scenes: the items, and the places that hold them.
    for (engine::Component* c : engine.FindObjectsOfType<engine::Component>(true)) {
        // An item of the game: noted with its pool when it waits there.
        const auto listItem = [&](engine::Component* found, bool pooled) {
            _items.push_back(found);
            if (pooled) Note(found, {nullptr, kPool, -1});
        };
        // Items are matched by their exact type, the holders further down by dynamic_cast, which
        // accepts derived classes too. A new item kind needs its own branch here, or it is not
        // listed and so not judged.
        const std::type_info& type = typeid(*c);
        if (type == typeid(Cotton)) {
            listItem(c, InPool(static_cast<const Cotton&>(*c), Cotton::kPoolName));
        } else if (type == typeid(Wool)) {
            listItem(c, InPool(static_cast<const Wool&>(*c), Wool::kPoolName));
        } else if (type == typeid(Iron)) {
            listItem(c, InPool(static_cast<const Iron&>(*c), Iron::kPoolName));
        } else if (type == typeid(Clothing)) {
            // Clothing has no fixed pool name: its pool is looked up under the name of the object
            // itself.
            listItem(c, InPool(static_cast<const Clothing&>(*c), c->gameObject().name));
        } else if (type == typeid(Cash)) {
            listItem(c, Queued(static_cast<const Cash&>(*c), Cash::kPoolName));
        } else if (type == typeid(Customer)) {
            listItem(c, Queued(static_cast<const Customer&>(*c), Customer::kPoolName));
        } else if (const auto* stack = dynamic_cast<const StackController*>(c)) {
            // The word "stack" is more than text for the report: the judging loop below compares
            // it to allow switched-off items there. Both stack branches have to use the same word.
            for (const auto& item : stack->Stack.StackItemList) Note(item.get(), {c, "stack", -1});
        } else if (const auto* clothes = dynamic_cast<const ClothStackController*>(c)) {
            for (const auto& item : clothes->Stack.StackItemList) Note(item.get(), {c, "stack", -1});
        } else if (const auto* machine = dynamic_cast<const ClothMachine*>(c)) {
            // The pile's number is kept, so that a report can tell a machine's piles apart. Places
            // without a number pass -1.
            for (std::size_t i = 0; i < machine->StackInputList.size(); ++i)
                for (const auto& item : machine->StackInputList[i].StackItemList)
                    Note(item.get(), {c, "input pile", static_cast<int>(i)});
            for (std::size_t i = 0; i < machine->StackOutputList.size(); ++i) {
                for (const auto& item : machine->StackOutputList[i].ClothList)
                    Note(item.get(), {c, "output pile", static_cast<int>(i)});
                // A level may place the clothing a machine makes copies of, switched off: a
                // template, not an item.
                if (const Clothing* made = machine->StackOutputList[i].ClothingTemplate.get())
                    _templates.push_back(made);
            }
        } else if (const auto* checkout = dynamic_cast<const Checkout*>(c)) {
            for (const auto& item : checkout->ClothList) Note(item.get(), {c, "counter", -1});
        } else if (const auto* pile = dynamic_cast<const CashStack*>(c)) {
            for (const auto& bill : pile->CashList) Note(bill.get(), {c, "cash pile", -1});
        } else if (const auto* line = dynamic_cast<const CustomerLine*>(c)) {
            for (const auto& customer : line->CustomerList) Note(customer.get(), {c, "line", -1});
        }
    }

    for (const engine::Component* item : _items) {
        // Templates are skipped only now because the walk may reach a template before the machine
        // that names it.
        if (std::find(_templates.begin(), _templates.end(), item) != _templates.end()) continue;
        const auto it = _seen.find(item->GetInstanceID());
        const std::vector<Place>* places = it == _seen.end() ? nullptr : &it->second.places;
        const std::size_t count = places ? places->size() : 0;
        // Two or more places mean a duplicate, whether the item is on or off. The message joins
        // them, as in "stack of 'A' and input pile 0 of 'B'".
        if (count > 1) {
            std::string where;
            for (std::size_t k = 0; k < count; ++k) where += (k == 0 ? "" : " and ") + Describe((*places)[k]);
            return Describe(*item) + " is in " + std::to_string(count) + " places at once: " + where;
        }
        const bool on = item->gameObject().activeInHierarchy();
        // A place without an owner stands for the pool. This relies on the other notes passing the
        // component that holds the item.
        const bool pooled = count == 1 && (*places)[0].owner == nullptr;
        if (on && pooled) return Describe(*item) + " is in use but waits in its pool as well";
        // Off on a stack: a hidden stack's item, still carried.
        const bool stacked = count == 1 && std::string_view((*places)[0].what) == "stack";
        // An item that is on and in no place is accepted as lying loose in the scene. One that is
        // off must be in its pool or on a stack; with no place at all, nothing noted here still
        // holds it.
        if (!on && count == 0) return Describe(*item) + " is switched off but in no pool and no place: lost";
        if (!on && !pooled && !stacked)
            return Describe(*item) + " is switched off but lies in " + Describe((*places)[0]);
    }
    return std::nullopt;
}

std::optional<std::string> ConservationCheck::VerifyMoney(engine::Engine& engine) {
    if (!_watchingMoney) return std::nullopt;
    const double balance = Balance(engine);
    const double credited = Credited() - _startCredited;
    const double paid = Paid() - _startPaid;
    // With 100 at the start, 50 credited and 15 paid since, 135 is expected.
    const double expected = _startBalance + credited - paid;
    // The store keeps single precision: each addition may round.
    const double tolerance = 0.01 + 1e-6 * std::fabs(expected);
    // The tolerance grows with the amount: 0.06 at an expected 50000. A difference in either
    // direction counts.
    if (std::fabs(balance - expected) <= tolerance) return std::nullopt;
    char text[320];
    // The difference is printed without its sign; the last word gives the direction, "created" for
    // too much money and "lost" for too little.
    std::snprintf(text, sizeof text,
                  "the balance is %.2f, but it was %.2f when the check began and %.2f was credited and %.2f paid "
                  "since: %.2f %s",
                  balance, _startBalance, credited, paid, std::fabs(balance - expected),
                  balance > expected ? "created" : "lost");
    return std::string(text);
}

// The instance ID tells apart items that share a name, as in "clothing 'Shirt' #42". typeid on the
// reference gives the object's real type, not Component.
std::string ConservationCheck::Describe(const engine::Component& item) {
    return std::string(typeid(item) == typeid(Clothing) ? "clothing" : "item") + " '" + item.gameObject().name + "' #" +
           std::to_string(item.GetInstanceID());
}

std::string ConservationCheck::Describe(const Place& place) {
    // This has to come first, as a pool note has no owner whose name could be read below.
    if (!place.owner) return kPool;
    std::string text = place.what;
    if (place.index >= 0) text += " " + std::to_string(place.index);
    return text + " of '" + place.owner->gameObject().name + "'";
}

}  // namespace Runner
