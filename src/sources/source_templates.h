#pragma once
// The templates of the resource sources, built in code: what a sheep, a cotton plant, an iron
// mine and their items are made of, and the fields that lay them out. Each call makes a new
// template in the running engine; pooled copies of it keep its object name.

#include <memory>

#include "platform/animation/animator_controller.h"
#include "platform/core/engine.h"

class Wool;
class Cotton;
class Iron;
class Sheep;
class SheepField;
class CottonPlant;
class CottonField;
class IronMine;
class IronField;

namespace SourceTemplates {

// Bools "Idle" (on by default) and "Move", trigger "Jump".
std::shared_ptr<const engine::AnimatorController> SheepAnimator();

// Loose items: a small pickup trigger tagged like the item.
Wool& MakeWool(engine::Engine& engine);
Cotton& MakeCotton(engine::Engine& engine);
Iron& MakeIron(engine::Engine& engine);

// A sheep: navigation agent, destination feeder, kinematic body, trigger tagged "Sheep" with a
// DynamicTrigger, animation state machine, four tufts and the cut effect.
Sheep& MakeSheep(engine::Engine& engine, Wool& wool);
// A plant: trigger tagged "CottonPlant" with a DynamicTrigger, its body, three bolls and the hit
// effect.
CottonPlant& MakeCottonPlant(engine::Engine& engine, Cotton& cotton);
// A mine: trigger tagged "IronMine" with a DynamicTrigger, three ore pieces and the strike effect.
IronMine& MakeIronMine(engine::Engine& engine, Iron& iron);

// Puts the Collector listener on the harvesting zone (the child "Collector") of a character made
// by the player subsystem's template, driving that character's controller.
void AddPlayerCollector(engine::GameObject& character);

SheepField& MakeSheepField(engine::Engine& engine, Sheep& sheep);
CottonField& MakeCottonField(engine::Engine& engine, CottonPlant& plant);
IronField& MakeIronField(engine::Engine& engine, IronMine& mine);

}  // namespace SourceTemplates
