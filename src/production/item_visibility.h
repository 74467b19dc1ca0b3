#pragma once
// Hiding a pile item for a while without giving it back to its pool: switching its object off
// would return it, so a hidden item only shrinks to nothing (its running animations stopped) and
// gets its size back when the time is up. Its collider is left as it is: items on piles have
// theirs off already.

#include "foundation/timing/delay_invoker.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"
#include "platform/tween/tweens.h"

namespace ItemVisibility {

// True while the item is hidden.
inline bool IsHidden(const engine::Component& item) { return item.transform().localScale() == engine::Vector3::zero(); }

// Hidden now, shown again after `seconds` of game time.
inline void HideFor(engine::Component& item, float seconds) {
    engine::Transform& t = item.transform();
    engine::Tweens::Kill(t);
    const engine::Vector3 scale = IsHidden(item) ? engine::Vector3::one() : t.localScale();
    t.SetLocalScale(engine::Vector3::zero());
    DelayInvoker::DODelay(seconds, t, [t = engine::Handle<engine::Transform>(t), scale] {
        if (t) t->SetLocalScale(scale);
    });
}

}  // namespace ItemVisibility
