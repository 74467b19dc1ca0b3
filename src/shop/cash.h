#pragma once
// One cash bill; switched off, it gives itself back to the pool "Cash".

#include "foundation/pooling/pool_shortcuts.h"
#include "platform/core/component.h"

class Cash : public engine::Component {
public:
    static constexpr const char* kPoolName = "Cash";

protected:
    void OnDisable() override { Pooling::PoolShortcuts::Pool(this, kPoolName); }
};
