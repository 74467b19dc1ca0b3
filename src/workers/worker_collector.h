#pragma once
// The listener on a worker's harvesting zone (tag "WorkerCollector"). The sources find it cached
// under the zone's collider as a FieldCollector of their field type and give only to a worker of
// their own field. While a source of the worker's field is in reach it plays the worker's
// harvesting flag and slows the worker to 0.75 of its speed; 0.1 s after the last source has left,
// with none staying meanwhile, the flag goes off and the speed is back to normal.
//
// TWorker is the concrete worker, TSource the source class (cached under its collider), and
// kTag and kFlag the source collider's tag and the worker's bool parameter.

#include <string_view>

#include "foundation/triggers/collider_cache.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "sources/field_collector.h"

template <class TField, class TWorker, class TSource>
class WorkerCollector : public FieldCollector<TField> {
public:
    engine::Handle<TWorker> WorkerController;  // the worker whose zone this is

    WorkerCollector() = default;
    WorkerCollector(const WorkerCollector& other)
        : FieldCollector<TField>(other), WorkerController(other.WorkerController) {}

    bool HasWorker() const override { return static_cast<bool>(WorkerController); }
    TField* WorkerField() const override { return WorkerController ? WorkerController->Field.get() : nullptr; }

    void OnDynamicTriggerEnter(engine::Collider& other) override { InReach(other); }
    void OnDynamicTriggerStay(engine::Collider& other) override { InReach(other); }
    void OnDynamicTriggerExit(engine::Collider& other) override {
        if (other.CompareTag(SourceTag())) _isOutOfResource = true;
    }

protected:
    virtual std::string_view SourceTag() const = 0;
    virtual int FlagId() const = 0;

    void Awake() override { _triggerCollider = this->template GetComponent<engine::Collider>(); }
    void OnEnable() override {
        if (_triggerCollider) CacheDictionaryShortcuts::Cache<FieldCollector<TField>>(this, *_triggerCollider);
    }
    void OnDisable() override {
        if (_triggerCollider) CacheDictionaryShortcuts::Throw<FieldCollector<TField>>(*_triggerCollider);
    }
    void Update() override {
        if (!_isOutOfResource) {
            _timer = 0;
            return;
        }
        _timer += this->engine().time().deltaTime;
        if (_timer < kLeaveDelay) return;
        if (TWorker* worker = WorkerController.get()) {
            if (engine::Animator* animator = worker->Animator.get()) animator->SetBool(FlagId(), false);
            worker->SetSpeedMultiplier(1);
        }
        _timer = 0;
    }

private:
    static constexpr float kHarvestingSpeed = 0.75f;  // of the worker's usual speed
    static constexpr float kLeaveDelay = 0.1f;        // seconds without a source before it stops

    void InReach(engine::Collider& other) {
        if (!other.CompareTag(SourceTag())) return;
        TWorker* worker = WorkerController.get();
        TSource* source = CacheDictionaryShortcuts::GetCache<TSource>(other);
        if (!worker || !source) return;
        // A source of another field is not this worker's business.
        if (!worker->Field || source->Center != worker->Field->transform().position()) return;
        if (engine::Animator* animator = worker->Animator.get()) animator->SetBool(FlagId(), true);
        worker->SetSpeedMultiplier(kHarvestingSpeed);
        _isOutOfResource = false;
    }

    engine::Handle<engine::Collider> _triggerCollider;
    float _timer = 0;               // seconds since a source left the zone
    bool _isOutOfResource = false;  // a source has left and none has entered or stayed since
};
