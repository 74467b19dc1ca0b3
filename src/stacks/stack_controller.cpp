/*
 * Shows or hides the carried items at once, skipping empty handles.
 */
#include "stacks/stack_controller.h"

void StackController::ToggleStacks(bool toggle) {
    for (const auto& handle : Stack.StackItemList)
        if (StackItem* item = handle.get()) item->gameObject().SetActive(toggle);
}
