#pragma once
// A wool item: thrown out of its source, picked up from the ground, carried on a stack and
// consumed by a cloth machine. Pooled under "Wool".

#include "sources/loose_resource.h"

class Wool final : public LooseResource<Wool> {
public:
    static constexpr const char* kPoolName = "Wool";

    Wool() { ResourceType = ::ResourceType::Wool; }
};
