#pragma once
// Tapping buttons as a player would: on the screen, through the engine's scripted input.

#include <string_view>

#include "platform/core/engine.h"
#include "platform/ui/button.h"

namespace testing_support {

// Taps the middle of the button's screen rectangle and runs the two frames the tap takes (down,
// then release), each a sixtieth of a second. True when the tap clicked that very button.
bool TapButton(engine::Engine& engine, const engine::Button& button);
// The same for the button on the active object of that name; false (with a test failure naming
// it) when there is no such object or it carries no button.
bool TapButton(engine::Engine& engine, std::string_view objectName);

}  // namespace testing_support
