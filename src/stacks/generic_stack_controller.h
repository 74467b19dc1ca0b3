#pragma once
// The carried stack over any item type that implements IStackItem; the player's clothing stack
// is one (ClothStackController).
//
// Showing and hiding animate the column: the spacing runs to its value at creation (show) or
// to 0 (hide), and each settled item scales to 1 or 0 over ToggleDelay. A hide never switches an
// item off: a switched-off item goes back to its pool while the stack would still hold it. The
// follow step of the next frame removes the scale animations of settled items, so a hidden
// column keeps its items active and at their size and only closes up. An item still jumping
// when the stack is shown or hidden is left to its jump and settles at full size like the rest.

#include "foundation/helpers/helper_functions.h"
#include "platform/tween/ease.h"
#include "platform/tween/shortcuts.h"
#include "platform/tween/tweens.h"
#include "stacks/stack_controller_base.h"
#include "stacks/stack_repository.h"

template <StackableComponent T>
class GenericStackController : public StackControllerBase<T, GenericStackRepository<T>> {
    using Base = StackControllerBase<T, GenericStackRepository<T>>;

public:
    float ToggleDelay = 0.25f;  // seconds of the show and hide animation

    // Show (true) or hide (false) the stack.
    void ToggleStacks(bool toggle) {
        _spacingTween.Kill();
        _spacingTween = engine::Tweens::To(this->Spacing, toggle ? _spacing : 0.0f, ToggleDelay).SetTarget(*this);
        for (const auto& handle : this->Stack.StackItemList) {
            T* item = handle.get();
            if (!item || !stack_access::CanLerpOf(*item)) continue;
            if (toggle) Utility::HelperFunctions::EnableGO(item);
            engine::DOScale(item->transform(), toggle ? 1.0f : 0.0f, ToggleDelay).SetEase(engine::Ease::InOutSine);
        }
    }

    // The spacing that showing returns to: Spacing at creation.
    float DefaultSpacing() const { return _spacing; }

protected:
    void Awake() override {
        Base::Awake();
        _spacing = this->Spacing;
    }
    bool ClearsSettledAnimations() const override { return true; }

private:
    float _spacing = 0;
    engine::Tween _spacingTween;
};
