#pragma once
// A shop on a small level made from the registered kinds: a checkout at (0, 0, 4) whose player zone
// spans z 1.5 .. 3.5, its line from (0, 0, 5) along +z (spawn at (-6, 0, 11), exit zone at
// (6, 0, 11)), its cash pile with the corner at (4, 0, 0), and the money counter, kept across
// scene loads as the game's screens are.

#include <functional>

#include "factory_fixture.h"
#include "levels/game_kinds.h"
#include "platform/level/kinds.h"
#include "shop/cash.h"
#include "shop/cash_stack.h"
#include "shop/checkout.h"
#include "shop/coin_ui.h"
#include "shop/customer.h"
#include "shop/customer_line.h"
#include "shop/development_shortcuts.h"

namespace shop_testing {

using engine::Handle;
using engine::Quaternion;
using engine::Vector3;
using ClothType = Clothing::ClothType;

inline constexpr Vector3 kCheckoutZone{0, 0, 2.5f};
inline constexpr Vector3 kPileZone{4.3f, 0, 0.35f};

struct ShopSetup {
    // Editor values of the copies, before they wake.
    std::function<void(Checkout&, CustomerLine&, CashStack&)> tune = nullptr;
    // The counter kept across scene loads (as in the game), or one of the level's own.
    bool keepCounter = true;
};

class ShopTest : public factory_testing::FactoryLevelTest {
protected:
    void StartShop(ShopSetup setup = {}) {
        StartFactory([this, setup](engine::Engine& e) {
            engine::level::Kinds& kinds = Levels::GameKinds(e);
            _shirt = &kinds.SharedTemplate<Clothing>("Tshirt");
            _jacket = &kinds.SharedTemplate<Clothing>("Jacket");
            auto& checkoutTemplate = *kinds.MakeTemplate("Checkout").GetComponent<Checkout>();
            auto& lineTemplate = *kinds.MakeTemplate("CustomerLine").GetComponent<CustomerLine>();
            auto& pileTemplate = *kinds.MakeTemplate("CashStack").GetComponent<CashStack>();
            if (setup.tune) setup.tune(checkoutTemplate, lineTemplate, pileTemplate);
            _line = &e.Instantiate(lineTemplate, Vector3(0, 0, 5), Quaternion::identity());
            _pile = &e.Instantiate(pileTemplate, Vector3(4, 0, 0), Quaternion::identity());
            checkoutTemplate.CustomerLine = _line;
            checkoutTemplate.CashStack = _pile;
            _checkout = &e.Instantiate(checkoutTemplate, Vector3(0, 0, 4), Quaternion::identity());
            const CoinUI* kept = e.FindObjectOfType<CoinUI>();
            if (!kept || &kept->gameObject().scene() != &e.keptScene()) {
                CoinUI& counter = *e.Instantiate(kinds.MakeTemplate("CoinUI")).GetComponent<CoinUI>();
                if (setup.keepCounter) e.DontDestroyOnLoad(counter.gameObject());
            }
        });
        _counter = Engine().FindObjectOfType<CoinUI>();
    }

    // A pooled item put straight onto the counter (the checkout's state, not the player's).
    Clothing& OntoCounter(Clothing& tmpl) {
        Clothing* item = Pooling::PoolShortcuts::Retrieve(&tmpl, tmpl.gameObject().name, Vector3(0, 1, 4));
        _checkout->ClothList.emplace_back(item);
        return *item;
    }
    float Balance() { return Engine().store().GetFloat("TotalCoin", -1); }
    std::size_t Waiting() { return _line->CustomerList.size(); }
    float FrontDistance() {
        return Vector3::Distance(_line->CustomerList.front()->transform().position(), _line->transform().position());
    }

    Clothing* _shirt = nullptr;
    Clothing* _jacket = nullptr;
    Handle<Checkout> _checkout;
    Handle<CustomerLine> _line;
    Handle<CashStack> _pile;
    Handle<CoinUI> _counter;
};

}  // namespace shop_testing
