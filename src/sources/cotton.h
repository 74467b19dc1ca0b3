#pragma once
// A cotton item: thrown out of its source, picked up from the ground, carried on a stack and
// consumed by a cloth machine. Pooled under "Cotton".

#include "sources/loose_resource.h"

class Cotton final : public LooseResource<Cotton> {
public:
    static constexpr const char* kPoolName = "Cotton";

    Cotton() { ResourceType = ::ResourceType::Cotton; }
};
