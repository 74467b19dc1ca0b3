/*
 * Describes the stack components to the level loader by chaining field registrations onto the kind
 * that Register returns. Two templates hold the fields that both controllers have in common, and
 * RegisterKinds joins them, putting the cloth controller's extra field between the two halves so
 * that the order of declaration is kept.
 */
#include "stacks/stacks_kinds.h"

#include "platform/level/kinds.h"
#include "stacks/cloth_stack_controller.h"
#include "stacks/stack_controller.h"
#include "stacks/stack_item.h"

namespace Stacks {
namespace {

// The fields both controllers share, in declaration order.
template <class Controller>
engine::level::ComponentKind<Controller>& StackFields(engine::level::ComponentKind<Controller>&& kind) {
    return kind.Field("StackLimit", &Controller::StackLimit, engine::level::Range{0, 100000})
        .Field("InitialSpacing", &Controller::InitialSpacing)
        .Field("Spacing", &Controller::Spacing)
        .Field("IsLerping", &Controller::IsLerping)
        .Field("LerpDelay", &Controller::LerpDelay, engine::level::Range{0, 1000});
}

// Takes the kind as an lvalue because that is what StackFields and each further Field call hand
// on. The whole chain has to stay one statement: the object it works on may be a temporary that
// ends with the full expression.
template <class Controller>
void ScaleAndAnchorFields(engine::level::ComponentKind<Controller>& kind) {
    kind.Field("ScaleAmount", &Controller::ScaleAmount)
        .Field("ScaleDuration", &Controller::ScaleDuration, engine::level::Range{0, 1000})
        .Field("ScaleDelay", &Controller::ScaleDelay, engine::level::Range{0, 1000})
        .Field("LerpStartingIndex", &Controller::LerpStartingIndex)
        .Field("Parent", &Controller::Parent)
        .Field("MaxStackSprite", &Controller::MaxStackSprite);
}

}  // namespace

void RegisterKinds(engine::level::Kinds& kinds) {
    kinds.Enum<ResourceType>(
        "ResourceType", {{"Cotton", ResourceType::Cotton}, {"Wool", ResourceType::Wool}, {"Iron", ResourceType::Iron}});
    kinds.Register<StackItem>("StackItem")
        .Field("ResourceType", &StackItem::ResourceType)
        .Field("TriggerCollider", &StackItem::TriggerCollider);

    ScaleAndAnchorFields(StackFields(kinds.Register<StackController>("StackController")));
    // ToggleDelay stands between LerpDelay and the pulse, as declared.
    ScaleAndAnchorFields(StackFields(kinds.Register<ClothStackController>("ClothStackController"))
                             .Field("ToggleDelay", &ClothStackController::ToggleDelay, engine::level::Range{0, 1000}));
}

}  // namespace Stacks
