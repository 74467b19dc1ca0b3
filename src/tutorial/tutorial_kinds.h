#pragma once
// The tutorial's kinds for level files: the Tutorial component with its editor fields and the
// templates "Tutorial" (its arrows copied from the shared "Arrow") and "Arrow" (pool "Arrow").

#include "platform/level/kinds_fwd.h"

namespace Tutorials {

// Pass to engine::level::Kinds::Use, after the kinds the tutorial refers to (sources,
// production, shop).
void RegisterKinds(engine::level::Kinds& kinds);

}  // namespace Tutorials
