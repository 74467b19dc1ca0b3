#pragma once
// The tutorial's marker over the next point of interest. Switched off, it gives itself back to
// the pool "Arrow".

#include "foundation/pooling/pool_shortcuts.h"
#include "platform/core/component.h"
#include "platform/level/kinds_fwd.h"

class Arrow : public engine::Component {
public:
    static constexpr const char* kPoolName = "Arrow";

    // Its kind for level files; it has no editor fields.
    static void RegisterKind(engine::level::Kinds& kinds);

    // Shown or hidden while it stays out of the pool: its renderers on or off.
    void SetShown(bool shown);

protected:
    void OnDisable() override { Pooling::PoolShortcuts::Pool(this, kPoolName); }
};
