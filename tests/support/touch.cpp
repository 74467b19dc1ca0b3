/*
 * Taps a button through scripted input and judges the result by the touch router's click record;
 * the lookup by name ends in the same path.
 */
#include "touch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/ui/touch_router.h"

namespace testing_support {

bool TapButton(engine::Engine& engine, const engine::Button& button) {
    const std::optional<engine::Vector2> point = button.touchPoint();
    if (!point) return false;
    // The click may destroy the button, so the result tests this handle instead of the reference.
    const engine::Handle<engine::Button> target(button);
    const engine::TouchRouter& router = engine.Service<engine::TouchRouter>();
    const std::uint64_t before = router.clickCount();
    engine.input().Tap(*point);
    engine.Run(2, 1.0f / 60.0f);
    // The count must have risen too, since an earlier tap can have left this button as the last
    // clicked.
    return target && router.clickCount() > before && router.lastClicked() == target.get();
}

bool TapButton(engine::Engine& engine, std::string_view objectName) {
    const engine::GameObject* object = engine.Find(objectName);
    const engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (!button) {
        ADD_FAILURE() << "no active object '" << objectName << "' with a button to tap";
        return false;
    }
    return TapButton(engine, *button);
}

}  // namespace testing_support
