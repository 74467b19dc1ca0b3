#pragma once
// The app shell's component kinds (managers, loaders, screens, settings) for level files.

#include "platform/level/kinds_fwd.h"

namespace Managers {

// Pass to engine::level::Kinds::Use.
void RegisterKinds(engine::level::Kinds& kinds);

}  // namespace Managers
