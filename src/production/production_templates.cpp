/*
 * Builds the production templates directly in code and returns the main component of each, so that
 * the caller can adjust it. Clothing comes first: the results of MakeClothing are what
 * MakeClothMachine takes as its outputs. The layout repeats the builders in production_kinds.cpp
 * number for number, so a change to one must be made in the other to keep them alike.
 */
#include "production/production_templates.h"

#include "platform/physics/physics.h"
#include "platform/rendering/renderer.h"
#include "production/cloth_machine.h"
#include "production/cloth_machine_manager.h"
#include "production/cloth_machine_output.h"
#include "production/trashcan.h"

using namespace engine;

namespace ProductionTemplates {

namespace {

// The position is set after parenting and is local, so it is an offset from the parent.
GameObject& AddChild(Engine& engine, GameObject& parent, std::string name, Vector3 localPosition) {
    GameObject& child = engine.CreateObject(std::move(name), &parent.transform());
    child.transform().SetLocalPosition(localPosition);
    return child;
}

BoxCollider& AddZone(GameObject& go, Vector3 size) {
    auto& zone = go.AddComponent<BoxCollider>();
    zone.isTrigger = true;
    zone.size = size;
    // Half the height up, which puts the bottom of the box at the object's origin.
    zone.center = {0, size.y * 0.5f, 0};
    return zone;
}

}  // namespace

Clothing& MakeClothing(Engine& engine, const std::string& name, Clothing::ClothType type) {
    GameObject& go = engine.CreateTemplate(name);
    // Clothing::Awake takes the collider from its own object, so the box belongs on the root and
    // not on the visual child.
    auto& trigger = go.AddComponent<BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = {0.5f, 0.2f, 0.5f};
    GameObject& visual = AddChild(engine, go, "Visual", {});
    visual.AddComponent<Renderer>(PrimitiveType::Cube).transform().SetLocalScale({0.5f, 0.15f, 0.5f});
    Clothing& cloth = go.AddComponent<Clothing>();
    cloth.Type = type;
    cloth.SetVisual(&visual);
    return cloth;
}

// Inputs and outputs are laid out by separate loops, so the two lists may differ in length. Output
// pile i makes copies of outputs[i], whose object name serves as the pool name.
ClothMachine& MakeClothMachine(Engine& engine, const std::string& name, const std::vector<ResourceType>& inputs,
                               const std::vector<Clothing*>& outputs) {
    GameObject& go = engine.CreateTemplate(name);
    go.tag = "ClothMachine";
    AddZone(go, {3, 2, 3});
    AddChild(engine, go, "Body", {0, 1, 0}).AddComponent<Renderer>(PrimitiveType::Cube);
    ClothMachine& machine = go.AddComponent<ClothMachine>();
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // Centres the first three inputs on the machine: z = -1, 0 and 1.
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
        // A step of 2 leaves a gap of 0.5 between pickup zones 1.5 wide, so the player stands in
        // one at a time only if narrower than that gap.
        const float x = 3.0f + 2.0f * static_cast<float>(i);
        const std::string suffix = std::to_string(i);
        ClothMachine::StackOutput output;
        output.ClothingTemplate = outputs[i];
        GameObject& zone = AddChild(engine, go, "Output" + suffix, {x, 0, 0});
        AddZone(zone, {1.5f, 2, 1.5f});
        output.Output = zone.AddComponent<ClothMachineOutput>();
        output.StackPoint = AddChild(engine, zone, "OutputStack", {0, 0.2f, 0}).transform();
        output.OutputPoint = AddChild(engine, zone, "OutputPoint", {0, 0.6f, 0}).transform();
        output.ConvertPoint = AddChild(engine, go, "OutputConvert" + suffix, {0.5f, 1, 0}).transform();
        // The zone's StackOutput pointer is left null, since records can still move while the list
        // grows; the machine writes it at creation.
        machine.StackOutputList.push_back(std::move(output));
    }
    return machine;
}

ClothMachineManager& MakeClothMachineManager(Engine& engine) {
    return engine.CreateTemplate("ClothMachineManager").AddComponent<ClothMachineManager>();
}

Trashcan& MakeTrashcan(Engine& engine) {
    GameObject& go = engine.CreateTemplate("Trashcan");
    AddZone(go, {2, 2, 2});
    Trashcan& can = go.AddComponent<Trashcan>();
    can.Trash = AddChild(engine, go, "Trash", {0, 1, 0}).transform();
    GameObject& lid = AddChild(engine, go, "Lid", {0, 1.2f, 0});
    // Matches the closed rotation in Trashcan::OnTriggerExit, so the lid does not shift after the
    // first visit.
    lid.transform().SetLocalRotation(Quaternion::Euler(0, 180, 0));
    can.TrashcanLid = lid.transform();
    return can;
}

}  // namespace ProductionTemplates
