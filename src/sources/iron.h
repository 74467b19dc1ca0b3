#pragma once
// A iron item: thrown out of its source, picked up from the ground, carried on a stack and
// consumed by a cloth machine. Pooled under "Iron".

#include "sources/loose_resource.h"

class Iron final : public LooseResource<Iron> {
public:
    static constexpr const char* kPoolName = "Iron";

    Iron() { ResourceType = ::ResourceType::Iron; }
};
