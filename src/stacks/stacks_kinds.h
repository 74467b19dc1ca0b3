#pragma once
// The carried stacks' kinds for level files: the two stack controllers with their tuning fields,
// the resource item base, and the names of ResourceType.

#include "platform/level/kinds_fwd.h"

namespace Stacks {

// Pass to engine::level::Kinds::Use.
void RegisterKinds(engine::level::Kinds& kinds);

}  // namespace Stacks
