#pragma once
// The carried stack of raw resources: the player's resource stack on the back and every
// worker's stack.

#include "stacks/stack_controller_base.h"
#include "stacks/stack_item.h"
#include "stacks/stack_repository.h"

class StackController : public StackControllerBase<StackItem, StackRepository> {
public:
    // Every item's object on (true) or off (false) at once, bottom to top. The items stay on
    // the stack either way (see StackItem).
    void ToggleStacks(bool toggle);

protected:
    bool ClearsSettledAnimations() const override { return IsLerping; }
};
