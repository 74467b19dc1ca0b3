/*
 * Gives the level system the production components and the build functions for the objects that
 * combine them. Each builder receives an object and adds colliders, child points and components to
 * it; the machine templates differ only in the resource and clothing lists they pass to one
 * builder. A machine finds its clothing by kind name, so the names in its output list must match
 * clothing templates registered here.
 */
#include "production/production_kinds.h"

#include <string>
#include <vector>

#include "platform/level/kinds.h"
#include "platform/level/template_parts.h"
#include "platform/physics/physics.h"
#include "platform/rendering/renderer.h"
#include "production/cloth_machine.h"
#include "production/cloth_machine_manager.h"
#include "production/cloth_machine_output.h"
#include "production/trashcan.h"

using namespace engine;

namespace Production {

namespace {

using engine::level::AddChild;

BoxCollider& AddZone(GameObject& go, Vector3 size) {
    auto& zone = go.AddComponent<BoxCollider>();
    zone.isTrigger = true;
    zone.size = size;
    // Raised by half the height so that the box stands on the object's origin: a height of 2 gives
    // a centre at 1 and a box from 0 to 2.
    zone.center = {0, size.y * 0.5f, 0};
    return zone;
}

// The trigger box goes on the root, ahead of the Clothing component, because Clothing::Awake looks
// for the collider on its own object. The cube and its scale sit on a child, so the root's scale
// stays free for ItemVisibility, which shrinks it to zero and restores it.
void BuildClothing(Engine& engine, GameObject& go, Clothing::ClothType type) {
    auto& trigger = go.AddComponent<BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = {0.5f, 0.2f, 0.5f};
    GameObject& visual = AddChild(engine, go, "Visual", {});
    visual.AddComponent<Renderer>(PrimitiveType::Cube).transform().SetLocalScale({0.5f, 0.15f, 0.5f});
    Clothing& cloth = go.AddComponent<Clothing>();
    cloth.Type = type;
    cloth.SetVisual(&visual);
}

// A machine tagged "ClothMachine" with a 3 x 3 trigger zone at its feet; input i has its pile
// "InputStack<i>" on the left (x = -2.2) and its flight from above the machine into its middle;
// output i has its pile and pickup zone "Output<i>" (1.5 x 1.5) on the right, at x = 3 + 2 i,
// outside the zone, making copies of the shared template of the clothing kind named.
void BuildClothMachine(Engine& engine, GameObject& go, const std::vector<ResourceType>& inputs,
                       const std::vector<const char*>& outputs) {
    go.tag = "ClothMachine";
    AddZone(go, {3, 2, 3});
    AddChild(engine, go, "Body", {0, 1, 0}).AddComponent<Renderer>(PrimitiveType::Cube);
    ClothMachine& machine = go.AddComponent<ClothMachine>();
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // Inputs are spaced 1 unit apart: input 0 at z = -1, input 1 at z = 0, input 2 at z = 1.
        // The pile, the start of the flight and its end share this z, so neighbouring inputs keep
        // separate lanes.
        const float z = -1.0f + 1.0f * static_cast<float>(i);
        const std::string suffix = std::to_string(i);
        ClothMachine::StackInput input;
        input.InputType = inputs[i];
        input.StackPoint = AddChild(engine, go, "InputStack" + suffix, {-2.2f, 0.2f, z}).transform();
        input.InputPoint = AddChild(engine, go, "InputPoint" + suffix, {-0.5f, 2.2f, z}).transform();
        input.ConvertPoint = AddChild(engine, go, "InputConvert" + suffix, {0, 1, z}).transform();
        machine.StackInputList.push_back(std::move(input));
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        // Output 0 sits at x = 3 and output 1 at x = 5. With zones 1.5 wide they span 2.25 to 3.75
        // and 4.25 to 5.75, so they touch neither each other nor the machine's own zone, which
        // ends at 1.5.
        const float x = 3.0f + 2.0f * static_cast<float>(i);
        const std::string suffix = std::to_string(i);
        ClothMachine::StackOutput output;
        // Machines that make the same kind refer to the same template, and therefore to the same
        // pool name.
        output.ClothingTemplate = &level::Kinds::Of(engine).SharedTemplate<Clothing>(outputs[i]);
        GameObject& zone = AddChild(engine, go, "Output" + suffix, {x, 0, 0});
        AddZone(zone, {1.5f, 2, 1.5f});
        // The zone's StackOutput pointer stays null here: this record is a local that is about to
        // move into the list, and a growing vector moves its elements. The machine writes the
        // pointer at its creation, and until then CollectCloth does nothing.
        output.Output = zone.AddComponent<ClothMachineOutput>();
        // The pile base and the landing point hang under the pickup zone, so moving the zone takes
        // the pile along. The point where items are made hangs under the machine instead.
        output.StackPoint = AddChild(engine, zone, "OutputStack", {0, 0.2f, 0}).transform();
        output.OutputPoint = AddChild(engine, zone, "OutputPoint", {0, 0.6f, 0}).transform();
        output.ConvertPoint = AddChild(engine, go, "OutputConvert" + suffix, {0.5f, 1, 0}).transform();
        machine.StackOutputList.push_back(std::move(output));
    }
}

// A can with a 2 x 2 trigger zone, its mouth "Trash" 1 unit up and its lid "Lid".
void BuildTrashcan(Engine& engine, GameObject& go) {
    AddZone(go, {2, 2, 2});
    Trashcan& can = go.AddComponent<Trashcan>();
    can.Trash = AddChild(engine, go, "Trash", {0, 1, 0}).transform();
    GameObject& lid = AddChild(engine, go, "Lid", {0, 1.2f, 0});
    // The closed pose, the same one that Trashcan::OnTriggerExit turns the lid back to.
    lid.transform().SetLocalRotation(Quaternion::Euler(0, 180, 0));
    can.TrashcanLid = lid.transform();
}

}  // namespace

void RegisterKinds(level::Kinds& kinds) {
    // These names serve the Type field that Clothing registers below.
    kinds.Enum<Clothing::ClothType>("ClothType", {{"Tshirt", Clothing::ClothType::Tshirt},
                                                  {"Robes", Clothing::ClothType::Robes},
                                                  {"Pullover", Clothing::ClothType::Pullover},
                                                  {"Jacket", Clothing::ClothType::Jacket}});
    // Referenced kinds first, so that the listing reads top-down.
    Clothing::RegisterKind(kinds);
    ClothMachineOutput::RegisterKind(kinds);
    ClothMachine::RegisterKind(kinds);
    ClothMachineManager::RegisterKind(kinds);
    Trashcan::RegisterKind(kinds);

    // The kind string is also the name that the machines' output lists use, so renaming one here
    // means renaming it there. The type is copied into the lambda, which can then run after the
    // loop has ended.
    for (const auto& [kind, type] :
         {std::pair{"Tshirt", Clothing::ClothType::Tshirt}, std::pair{"Robes", Clothing::ClothType::Robes},
          std::pair{"Pullover", Clothing::ClothType::Pullover}, std::pair{"Jacket", Clothing::ClothType::Jacket}})
        kinds.Template(kind, std::string("a clothing item of type ") + kind + ", pooled under its template's name",
                       [type = type](Engine& e, GameObject& go) { BuildClothing(e, go, type); });
    kinds.Template("ClothMachine",
                   "a cloth machine turning Cotton (pile InputStack0) into Tshirt (pickup zone Output0)",
                   [](Engine& e, GameObject& go) { BuildClothMachine(e, go, {ResourceType::Cotton}, {"Tshirt"}); });
    kinds.Template("DoubleClothMachine",
                   "a cloth machine turning Cotton and Wool (InputStack0, InputStack1) into Tshirt and Pullover "
                   "(Output0, Output1)",
                   [](Engine& e, GameObject& go) {
                       // The order of the lists sets the indices: Cotton gets InputStack0 and Wool
                       // InputStack1, Tshirt gets Output0 and Pullover Output1. Swapping entries
                       // changes which object name and position belongs to which item.
                       BuildClothMachine(e, go, {ResourceType::Cotton, ResourceType::Wool}, {"Tshirt", "Pullover"});
                   });
    kinds.Template("RobesMachine", "a cloth machine turning Wool (pile InputStack0) into Robes (pickup zone Output0)",
                   [](Engine& e, GameObject& go) { BuildClothMachine(e, go, {ResourceType::Wool}, {"Robes"}); });
    kinds.Template("RobesJacketMachine",
                   "a cloth machine turning Wool and Iron (InputStack0, InputStack1) into Robes and Jacket "
                   "(Output0, Output1)",
                   [](Engine& e, GameObject& go) {
                       BuildClothMachine(e, go, {ResourceType::Wool, ResourceType::Iron}, {"Robes", "Jacket"});
                   });
    kinds.Template("ClothMachineManager", "the level's list of enabled cloth machines; one per level",
                   [](Engine&, GameObject& go) { go.AddComponent<ClothMachineManager>(); });
    kinds.Template("Trashcan", "a trashcan that takes the bottom items of both stacks (mouth Trash, lid Lid)",
                   &BuildTrashcan);
}

}  // namespace Production

// As a member, this can name the private _visual. The trigger collider is not a field, since Awake
// finds it on the object.
void Clothing::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<Clothing>("Clothing").Field("Type", &Clothing::Type).Field("_visual", &Clothing::_visual);
}
