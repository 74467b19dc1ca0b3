#pragma once
// How a source sees a worker's harvesting zone (tag "WorkerCollector"): the zone's listener is
// cached under the zone's collider as a FieldCollector of the source's field type, and it names
// the field of the worker it belongs to. A source gives to a zone without a worker, and to a
// worker of its own field only.
//
//     CacheDictionaryShortcuts::Cache<FieldCollector<SheepField>>(this, *_triggerCollider);

#include "foundation/triggers/collider_cache.h"
#include "foundation/triggers/dynamic_trigger.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/physics/collider.h"

// The collider a sheep or a mine is cached under: the one on its DynamicTrigger's object.
inline engine::Collider* TriggerKey(const engine::Handle<DynamicTrigger>& trigger) {
    DynamicTrigger* zone = trigger.get();
    return zone ? zone->GetComponent<engine::Collider>() : nullptr;
}

template <class TField>
class FieldCollector : public DynamicTriggerListener {
public:
    // Whether the zone belongs to a worker at all.
    virtual bool HasWorker() const = 0;
    // The field that the zone's worker serves; nullptr while it serves none.
    virtual TField* WorkerField() const = 0;

    // The collector of `zone` when a source of the field centred at `center` may give to it:
    // nullptr when none is cached or when its worker serves another field (or none).
    static FieldCollector* Serving(const engine::Collider& zone, engine::Vector3 center) {
        FieldCollector* collector = CacheDictionaryShortcuts::GetCache<FieldCollector>(zone);
        if (!collector) return nullptr;
        if (!collector->HasWorker()) return collector;
        const TField* field = collector->WorkerField();
        if (!field || field->transform().position() != center) return nullptr;
        return collector;
    }
};
