#include "shop/shop_kinds.h"

#include "platform/animation/animator.h"
#include "platform/camera/screen.h"
#include "platform/level/kinds.h"
#include "platform/level/template_parts.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/physics.h"
#include "platform/rendering/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "shop/cash.h"
#include "shop/cash_stack.h"
#include "shop/checkout.h"
#include "shop/coin_ui.h"
#include "shop/customer.h"
#include "shop/customer_line.h"
#include "sources/ai_destination_controller.h"

using namespace engine;

namespace Shop {

namespace {

using engine::level::AddChild;

BoxCollider& AddZone(GameObject& go, Vector3 size, Vector3 center) {
    auto& zone = go.AddComponent<BoxCollider>();
    zone.isTrigger = true;
    zone.size = size;
    zone.center = center;
    return zone;
}

}  // namespace

std::shared_ptr<const AnimatorController> CustomerAnimator() {
    auto controller = std::make_shared<AnimatorController>("Customer");
    controller->AddBool("Idle", true);
    controller->AddBool("Move");
    controller->AddBool("Hold");
    for (const char* state : {"Idle", "Walk", "HoldIdle", "HoldWalk"}) controller->AddState(state, {.loop = true});
    const AnimatorCondition move{AnimatorConditionMode::If, "Move"}, idle{AnimatorConditionMode::If, "Idle"},
        hold{AnimatorConditionMode::If, "Hold"};
    controller->AddTransition("Idle", "Walk", {move});
    controller->AddTransition("Walk", "Idle", {idle});
    controller->AddTransition("HoldIdle", "HoldWalk", {move});
    controller->AddTransition("HoldWalk", "HoldIdle", {idle});
    controller->AddTransition("Idle", "HoldIdle", {hold});
    controller->AddTransition("Walk", "HoldWalk", {hold});
    return controller;
}

namespace {

// The pile's corner at its position; the grid grows along +x and +z; a trigger zone over it, sized
// for the template's StackSize.
void BuildCashStack(Engine& engine, GameObject& go) {
    CashStack& pile = go.AddComponent<CashStack>();
    pile.CashTemplate = &level::Kinds::Of(engine).SharedTemplate<Cash>("Cash");
    const Vector3 span{pile.StackDistanceModifier.x * (pile.StackSize.x - 1), 0,
                       pile.StackDistanceModifier.y * (pile.StackSize.y - 1)};
    AddZone(go, {span.x + 1.2f, 1, span.z + 1.2f}, {span.x * 0.5f, 0.5f, span.z * 0.5f});
}

// A walking customer: navigation agent (stopping on its point), destination feeder, kinematic
// body with a trigger capsule, animator, three shirts and three hair models (all off), glasses
// (off) and the hold point in front of its chest.
void BuildCustomer(Engine& engine, GameObject& go) {
    auto& agent = go.AddComponent<NavMeshAgent>();
    agent.SetSpeed(3.5f);
    agent.SetRadius(0.4f);
    agent.SetStoppingDistance(0);
    go.AddComponent<AIDestinationController>();
    // Moved by navigation; the body lets the customer's trigger hear the exit zone.
    auto& body = go.AddComponent<Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    auto& capsule = go.AddComponent<CapsuleCollider>();
    capsule.isTrigger = true;
    capsule.center = {0, 1, 0};
    capsule.radius = 0.35f;
    Animator& animator = go.AddComponent<Animator>(CustomerAnimator());
    Customer& customer = go.AddComponent<Customer>();
    customer.Animator = &animator;
    customer.ClothHoldPoint = AddChild(engine, go, "ClothHoldPoint", {0, 1.1f, 0.45f}).transform();
    for (int i = 0; i < 3; ++i) {
        GameObject& shirt = AddChild(engine, go, "TShirt" + std::to_string(i), {0, 1.2f, 0});
        shirt.SetActive(false);
        customer.TShirtList.emplace_back(&shirt);
        GameObject& hair = AddChild(engine, go, "Hair" + std::to_string(i), {0, 1.8f, 0});
        hair.SetActive(false);
        customer.HairList.emplace_back(&hair);
    }
    GameObject& glasses = AddChild(engine, go, "Glasses", {0, 1.7f, 0.2f});
    glasses.SetActive(false);
    customer.Glasses = &glasses;
}

// A line along its forward (+z) direction with "SpawnPoint" at (-6, 0, 6) and "ExitPoint" at
// (6, 0, 6) (local), the exit carrying a 2 x 2 trigger zone tagged "ExitPoint".
void BuildCustomerLine(Engine& engine, GameObject& go) {
    CustomerLine& line = go.AddComponent<CustomerLine>();
    line.CustomerTemplate = &level::Kinds::Of(engine).SharedTemplate<Customer>("Customer");
    line.SpawnPoint = AddChild(engine, go, "SpawnPoint", {-6, 0, 6}).transform();
    GameObject& exit = AddChild(engine, go, "ExitPoint", {6, 0, 6});
    exit.tag = "ExitPoint";
    AddZone(exit, {2, 2, 2}, {0, 1, 0});
    line.ExitPoint = exit.transform();
}

// A counter selling T-shirts: its pile rises from "StackPoint" at the counter, the till
// "CashRegister" beside it, the sign and the "full" marker (off) above; the player's 2 x 2 trigger
// zone lies behind it (local z = -1.5), its line is placed in front.
void BuildCheckout(Engine& engine, GameObject& go) {
    AddZone(go, {2, 2, 2}, {0, 1, -1.5f});
    AddChild(engine, go, "Counter", {0, 0.5f, 0}).AddComponent<Renderer>(PrimitiveType::Cube);
    Checkout& checkout = go.AddComponent<Checkout>();
    checkout.Type = Clothing::ClothType::Tshirt;
    checkout.Icon = "TshirtIcon";
    checkout.StackPoint = AddChild(engine, go, "StackPoint", {-0.3f, 1, 0}).transform();
    GameObject& till = AddChild(engine, go, "CashRegister", {0.5f, 1, 0});
    till.AddComponent<Renderer>(PrimitiveType::Cube);
    checkout.CashRegister = &till;
    checkout.IconDisplay = AddChild(engine, go, "IconDisplay", {0, 3, 0}).AddComponent<SpriteDisplay>();
    GameObject& marker = AddChild(engine, go, "MaxStackSprite", {});
    auto& display = marker.AddComponent<SpriteDisplay>();
    display.sprite = "Max";
    marker.transform().SetLocalScale(Vector3::zero());
    marker.SetActive(false);
    checkout.MaxStackSprite = &display;
}

// The flying coin icon, pooled as "CoinPool".
void BuildCoin(Engine&, GameObject& go) {
    go.AddComponent<RectTransform>().sizeDelta = {64, 64};
    go.AddComponent<Image>().sprite = "Coin";
}

// A screen canvas with the counter: its coin icon "CoinIcon" and label "TotalCoinText" in the
// top-right corner of a screen of the size at the time it is made.
void BuildCoinUI(Engine& engine, GameObject& go) {
    go.AddComponent<Canvas>();
    go.AddComponent<RectTransform>();
    CoinUI& counter = go.AddComponent<CoinUI>();
    counter.CoinImage = &level::Kinds::Of(engine).SharedTemplate<Image>("Coin");
    const Vector3 corner{static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f, 0};
    GameObject& icon = AddChild(engine, go, "CoinIcon", corner + Vector3(-100, -100, 0));
    icon.AddComponent<RectTransform>().sizeDelta = {96, 96};
    icon.AddComponent<Image>().sprite = "Coin";
    counter.CoinIconTransform = icon.GetComponent<RectTransform>();
    GameObject& label = AddChild(engine, go, "TotalCoinText", corner + Vector3(-260, -100, 0));
    label.AddComponent<RectTransform>().sizeDelta = {220, 96};
    counter.TotalCoinText = &label.AddComponent<TextLabel>();
}

}  // namespace

void RegisterKinds(level::Kinds& kinds) {
    // Referenced kinds first, so that the listing reads top-down.
    kinds.Register<Cash>("Cash");
    CashStack::RegisterKind(kinds);
    Customer::RegisterKind(kinds);
    CustomerLine::RegisterKind(kinds);
    Checkout::RegisterKind(kinds);
    CoinUI::RegisterKind(kinds);

    kinds.Template("Cash", "one cash bill (pool \"Cash\")", [](Engine&, GameObject& go) {
        go.AddComponent<Renderer>(PrimitiveType::Cube);
        go.AddComponent<Cash>();
    });
    kinds.Template("CashStack",
                   "a checkout's cash pile, its corner at the object; the player collects it by standing on it",
                   &BuildCashStack);
    kinds.Template("Customer", "a walking customer (pool \"Customer\") with its looks and hold point", &BuildCustomer);
    kinds.Template(
        "CustomerLine",
        "the line in front of a checkout along the object's forward, with SpawnPoint and the exit zone ExitPoint",
        &BuildCustomerLine);
    kinds.Template("Checkout", "a counter selling one clothing Type; set its CustomerLine and CashStack",
                   &BuildCheckout);
    kinds.Template("Coin", "the money counter's flying coin icon (pool \"CoinPool\")", &BuildCoin);
    kinds.Template("CoinUI", "the money counter: a screen canvas with the coin icon and the balance label",
                   &BuildCoinUI);
}

}  // namespace Shop
