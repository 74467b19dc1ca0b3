/*
 * Gives callers static functions for making, killing and querying tweens, and hands the work to
 * the one TweenPool the service owns. The creators go through Instance(), which asks the running
 * engine for the service. Kill, KillAll and IsTweening go through CurrentPool(), which only looks
 * the service up and accepts that it may not be there. Once made, tweens move when Run or Advance
 * passes elapsed seconds to the pool.
 */
#include "platform/tween/tweens.h"

#include <cassert>

#include "platform/tween/internal/tween_pool.h"

namespace engine {

Tweens::Tweens(Engine& engine)
    : EngineService{FrameStage::EarlyPhysicsStep, FrameStage::Tweening},
      _engine(engine),
      _pool(std::make_unique<TweenPool>()) {}

// Defaulted here because the header only declares TweenPool, and unique_ptr needs the full type to
// delete it.
Tweens::~Tweens() = default;

Tweens& Tweens::Instance() { return Engine::Current().Service<Tweens>(); }

// Null when there is no current engine or it has no Tweens service, so a Kill without either
// returns 0 instead of failing or creating the service.
TweenPool* Tweens::CurrentPool() {
    const Engine* engine = Engine::TryCurrent();
    const Tweens* tweens = engine ? engine->FindService<Tweens>() : nullptr;
    return tweens ? tweens->_pool.get() : nullptr;
}

void Tweens::Run(FrameStage stage) {
    // Every stage but EarlyPhysicsStep lands in the else branch, so registering a third stage in
    // the constructor would advance the Normal tweens an extra time.
    if (stage == FrameStage::EarlyPhysicsStep)
        _pool->Advance(UpdateType::Fixed, _engine.time().fixedDeltaTime);
    else
        _pool->Advance(UpdateType::Normal, _engine.time().deltaTime);
}

void Tweens::Advance(UpdateType type, float seconds) { _pool->Advance(type, seconds); }

// MakeDriven passes box in as null and dereferences it straight after this call, so CreateDriven
// must point it at the new tween's box.
Tween Tweens::NewDriven(float duration, tween_detail::DriverBox*& box) { return _pool->CreateDriven(duration, box); }

Tween Tweens::To(TweenGetter<float> getter, TweenSetter<float> setter, float end, float duration) {
    return To<float>(std::move(getter), std::move(setter), end, duration, LerpPlugin<float>{});
}

Tween Tweens::To(TweenGetter<Vector3> getter, TweenSetter<Vector3> setter, Vector3 end, float duration) {
    return To<Vector3>(std::move(getter), std::move(setter), end, duration, LerpPlugin<Vector3>{});
}

Tween Tweens::To(TweenGetter<Color> getter, TweenSetter<Color> setter, Color end, float duration) {
    return To<Color>(std::move(getter), std::move(setter), end, duration, LerpPlugin<Color>{});
}

Tween Tweens::To(float& value, float end, float duration) {
    return Instance()._pool->CreateDirect(value, end, duration);
}

Tween Tweens::Delay(float seconds) { return Instance()._pool->CreateEmpty(seconds); }

Tween Tweens::DelayedCall(float delay, TweenCallback callback) {
    Tween tween = Delay(delay);
    tween.OnComplete(std::move(callback));
    return tween;
}

Sequence Tweens::Sequence() { return Instance()._pool->CreateSequence(); }

int Tweens::Kill(const Object& target, bool complete) {
    TweenPool* pool = CurrentPool();
    return pool ? pool->KillTarget(&target, complete) : 0;
}

int Tweens::KillAll(bool complete) {
    TweenPool* pool = CurrentPool();
    return pool ? pool->KillAll(complete) : 0;
}

bool Tweens::IsTweening(const Object& target) {
    const TweenPool* pool = CurrentPool();
    return pool && pool->IsTweening(&target);
}

int Tweens::ActiveCount() const { return _pool->ActiveCount(); }

std::size_t Tweens::SlotCount() const { return _pool->SlotCount(); }

}  // namespace engine
