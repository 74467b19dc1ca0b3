#pragma once
// The templates of the unlock subsystem, built in code as recipes (the same recipe makes the
// engine template and every object of the kind a level file places): the purchase panel with its
// ground square, ring, price label and icon; the plain ground spot; the spot that opens a screen
// panel; and the save component. A level sets the panel's price and object lists, the spot's
// screen panel and the save component's list.

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/level/kinds_fwd.h"

class BasePanel;
class GroundPanelUI;
class PurchasePanelUI;
class Saver;

namespace UpgradesTemplates {

// Square 2 x 2 m trigger zone 1 m high; "Ground" (filled square and dashed outline lying on the
// ground, GroundPanelUI on the panel), "Disc" (ring of radius 0.9 m just above it), "PriceText"
// and "Icon" floating above.
void BuildPurchasePanel(engine::Engine& engine, engine::GameObject& root);
void BuildGroundPanel(engine::Engine& engine, engine::GameObject& root);
void BuildBasePanel(engine::Engine& engine, engine::GameObject& root);

PurchasePanelUI& MakePurchasePanel(engine::Engine& engine);
GroundPanelUI& MakeGroundPanel(engine::Engine& engine);
BasePanel& MakeBasePanel(engine::Engine& engine);
Saver& MakeSaver(engine::Engine& engine);

// Component kinds and object kinds for level files; pass to engine::level::Kinds::Use.
void RegisterKinds(engine::level::Kinds& kinds);

}  // namespace UpgradesTemplates
