/*
 * Assembles the ground panels and the saver from engine components, for use from code and from
 * level data. The panel builders all start with Spot, which gives the root its trigger zone and
 * drawn square, and two of them then add their own component. The Make functions run the same
 * builders on a new template object that RegisterKinds hands to the level system, so a change in a
 * builder reaches both routes.
 */
#include "upgrades/upgrades_templates.h"

#include "platform/level/kinds.h"
#include "platform/level/known_kinds.h"
#include "platform/physics/collider.h"
#include "platform/shapes/shapes.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_label.h"
#include "upgrades/base_panel.h"
#include "upgrades/ground_panel_ui.h"
#include "upgrades/purchase_panel_ui.h"
#include "upgrades/saver.h"

using engine::GameObject;
using engine::Vector3;

namespace UpgradesTemplates {
namespace {

// Side of the trigger zone and of the square; the ring's radius follows from it too. The template
// descriptions in RegisterKinds spell out 2 x 2 m by hand and have to be changed along with it.
constexpr float kSide = 2;  // metres

GameObject& Child(engine::Engine& engine, GameObject& parent, const char* name, Vector3 at) {
    GameObject& child = engine.CreateObject(name, &parent.transform());
    // The position is relative to the parent, so the parts keep their places wherever the root is
    // put.
    child.transform().SetLocalPosition(at);
    return child;
}

// The trigger zone and the ground square with its GroundPanelUI.
GroundPanelUI& Spot(engine::Engine& engine, GameObject& root) {
    auto& zone = root.AddComponent<engine::BoxCollider>();
    zone.isTrigger = true;
    zone.size = {kSide, 1, kSide};
    // Half the height of 1, so the zone reaches from 0 to 1 above the root's origin instead of
    // half below it.
    zone.center = {0, 0.5f, 0};
    // Raised a little above the root's plane; the purchase panel's ring lies at 0.03, just over
    // this square, so the two do not share a plane.
    GameObject& ground = Child(engine, root, "Ground", {0, 0.02f, 0});
    ground.transform().SetLocalRotation(engine::Quaternion::Euler(90, 0, 0));  // shapes lie in local x-y
    auto& background = ground.AddComponent<engine::FilledRectangle>();
    background.Width = background.Height = kSide;
    background.CornerRadius = 0.2f;
    // Starts at the alpha that the fade returns to when the player leaves, so the first visit
    // brightens from the same level as later ones.
    background.SetColor({1, 1, 1, GroundPanelUI::kOffAlpha});
    auto& frame = ground.AddComponent<engine::DashedRectangle>();
    frame.Width = frame.Height = kSide;
    frame.CornerRadius = 0.2f;
    // Sits on the root beside the collider, because its Awake looks for the BoxCollider on its own
    // object. The shapes are on the child, so they are handed over as handles.
    auto& spot = root.AddComponent<GroundPanelUI>();
    spot.Background = background;
    spot.Frame = frame;
    return spot;
}

}  // namespace

void BuildPurchasePanel(engine::Engine& engine, GameObject& root) {
    Spot(engine, root);
    auto& panel = root.AddComponent<PurchasePanelUI>();
    GameObject& disc = Child(engine, root, "Disc", {0, 0.03f, 0});
    disc.transform().SetLocalRotation(engine::Quaternion::Euler(90, 0, 0));
    auto& ring = disc.AddComponent<engine::Ring>();
    // Nine tenths of half the side: 0.9 * 2 * 0.5 = 0.9 m, which keeps the ring's radius within
    // the square's half side of 1 m.
    ring.Radius = 0.9f * kSide * 0.5f;
    ring.Thickness = 0.12f;
    panel.Disc = ring;
    panel.PriceText = Child(engine, root, "PriceText", {0, 0.6f, -0.4f}).AddComponent<engine::TextLabel>();
    panel.IconDisplay = Child(engine, root, "Icon", {0, 0.6f, 0.3f}).AddComponent<engine::SpriteDisplay>();
}

void BuildGroundPanel(engine::Engine& engine, GameObject& root) { Spot(engine, root); }

void BuildBasePanel(engine::Engine& engine, GameObject& root) {
    Spot(engine, root);
    root.AddComponent<BasePanel>();
}

PurchasePanelUI& MakePurchasePanel(engine::Engine& engine) {
    GameObject& root = engine.CreateTemplate("PurchasePanel");
    BuildPurchasePanel(engine, root);
    // Dereferenced without a test: this relies on the builder having just added the component to
    // the root.
    return *root.GetComponent<PurchasePanelUI>();
}

GroundPanelUI& MakeGroundPanel(engine::Engine& engine) {
    GameObject& root = engine.CreateTemplate("GroundPanel");
    BuildGroundPanel(engine, root);
    return *root.GetComponent<GroundPanelUI>();
}

BasePanel& MakeBasePanel(engine::Engine& engine) {
    GameObject& root = engine.CreateTemplate("BasePanel");
    BuildBasePanel(engine, root);
    return *root.GetComponent<BasePanel>();
}

Saver& MakeSaver(engine::Engine& engine) { return engine.CreateTemplate("Saver").AddComponent<Saver>(); }

void RegisterKinds(engine::level::Kinds& kinds) {
    // The drawn parts that the panels refer to.
    engine::level::EnsureKind<engine::Ring>(kinds, "Ring");
    engine::level::EnsureKind<engine::FilledRectangle>(kinds, "FilledRectangle");
    engine::level::EnsureKind<engine::DashedRectangle>(kinds, "DashedRectangle");
    engine::level::EnsureKind<engine::SpriteDisplay>(kinds, "SpriteDisplay");
    GroundPanelUI::RegisterKind(kinds);
    PurchasePanelUI::RegisterKind(kinds);
    BasePanel::RegisterKind(kinds);
    Saver::RegisterKind(kinds);
    kinds.Template("PurchasePanel",
                   "a 2 x 2 m panel on the ground that takes money while the player stands on it and unlocks "
                   "objects when paid",
                   &BuildPurchasePanel);
    kinds.Template("GroundPanel", "a 2 x 2 m ground square that lights up while the player stands on it",
                   &BuildGroundPanel);
    kinds.Template("BasePanel", "a 2 x 2 m ground square that opens a screen panel after PanelOpenTime seconds",
                   &BuildBasePanel);
    // A saver needs a single component and no drawn parts, so a lambda takes the place of a
    // builder; its object list stays empty until the level data or code fills it.
    kinds.Template("Saver", "the level's save of which listed objects are switched on (\"/Save.json\")",
                   [](engine::Engine&, GameObject& root) { root.AddComponent<Saver>(); });
}

}  // namespace UpgradesTemplates
