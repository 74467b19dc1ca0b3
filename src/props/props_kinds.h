#pragma once
// The level props' component kinds and object kinds for level files.

#include "platform/level/kinds_fwd.h"

namespace Props {

// Pass to engine::level::Kinds::Use.
void RegisterKinds(engine::level::Kinds& kinds);

}  // namespace Props
