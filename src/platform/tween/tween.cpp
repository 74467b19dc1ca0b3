/*
 * Forwards handle calls to the pool that Tweens::CurrentPool returns at that moment, passing the
 * handle itself so that the pool can find the tween. The handle holds just a slot and a
 * generation, so copies of it act on the same tween. Setters return the handle with or without a
 * pool, which keeps call chains valid. Sequence placements share one pool call, SequenceAdd, and
 * differ in the place, the time and whether a tween or a callback is given.
 */
#include "platform/tween/tween.h"

#include "platform/tween/internal/tween_pool.h"
#include "platform/tween/tweens.h"

namespace engine {

// Every call goes to the running tween engine; without one a handle reads as ended.

bool Tween::IsActive() const {
    const TweenPool* pool = Tweens::CurrentPool();
    return pool && pool->Find(*this);
}

bool Tween::IsPlaying() const {
    const TweenPool* pool = Tweens::CurrentPool();
    const tween_detail::Record* r = pool ? pool->Find(*this) : nullptr;
    // Only the pause flag is tested, so a tween still waiting out its delay counts as playing.
    return r && !r->paused;
}

float Tween::Elapsed() const {
    const TweenPool* pool = Tweens::CurrentPool();
    return pool ? pool->Elapsed(*this) : 0.0f;
}

float Tween::Duration() const {
    const TweenPool* pool = Tweens::CurrentPool();
    const tween_detail::Record* r = pool ? pool->Find(*this) : nullptr;
    // This is one loop's length: three loops of 2 s still read as 2.
    return r ? r->duration : 0.0f;
}

// The shorter overloads end in the three-argument one. They pass a period of 0, so a period given
// in an earlier call is not kept.
Tween& Tween::SetEase(Ease ease) { return SetEase(ease, DefaultOvershootOrAmplitude(ease), 0); }

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude) { return SetEase(ease, overshootOrAmplitude, 0); }

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (TweenPool* pool = Tweens::CurrentPool()) pool->SetEase(*this, ease, overshootOrAmplitude, period);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenPool* pool = Tweens::CurrentPool()) pool->SetDelay(*this, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenPool* pool = Tweens::CurrentPool()) pool->SetLoops(*this, loops, type);
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    if (TweenPool* pool = Tweens::CurrentPool()) pool->SetTarget(*this, target);
    return *this;
}

Tween& Tween::SetUpdate(UpdateType type) {
    if (TweenPool* pool = Tweens::CurrentPool()) pool->SetUpdate(*this, type);
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenPool* pool = Tweens::CurrentPool()) pool->SetRelative(*this, relative);
    return *this;
}

Tween& Tween::OnStart(TweenCallback callback) {
    // The callback is taken by value and moved on, which spares a second copy of its captures.
    // Without a pool it is simply destroyed on return.
    if (TweenPool* pool = Tweens::CurrentPool()) pool->SetCallback(*this, TweenPool::Hook::Start, std::move(callback));
    return *this;
}

Tween& Tween::OnUpdate(TweenCallback callback) {
    if (TweenPool* pool = Tweens::CurrentPool()) pool->SetCallback(*this, TweenPool::Hook::Update, std::move(callback));
    return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
    if (TweenPool* pool = Tweens::CurrentPool())
        pool->SetCallback(*this, TweenPool::Hook::Complete, std::move(callback));
    return *this;
}

Tween& Tween::Pause() {
    // Pause and Play set a fixed state rather than toggling, so repeating either asks for the same
    // state again.
    if (TweenPool* pool = Tweens::CurrentPool()) pool->SetPaused(*this, true);
    return *this;
}

Tween& Tween::Play() {
    if (TweenPool* pool = Tweens::CurrentPool()) pool->SetPaused(*this, false);
    return *this;
}

void Tween::Kill(bool complete) {
    // The handle keeps its slot and generation after this; it reads as ended because the pool no
    // longer finds a tween for it.
    if (TweenPool* pool = Tweens::CurrentPool()) pool->Kill(*this, complete);
}

void Tween::Complete() { Kill(true); }

// Returns Sequence&, while setters inherited from Tween return Tween&. In a chain, placements must
// therefore come before calls such as SetEase.
Sequence& Sequence::Append(Tween tween) {
    // The pointer refers to the by-value parameter and is valid only during this call. The time of
    // 0 is filler, since Append takes its position from the timeline's end.
    if (TweenPool* pool = Tweens::CurrentPool()) pool->SequenceAdd(*this, TweenPool::Place::Append, 0, &tween, nullptr);
    return *this;
}

// After appending a 2 s tween and then a second one, a joined tween starts at 2 s together with
// the second.
Sequence& Sequence::Join(Tween tween) {
    if (TweenPool* pool = Tweens::CurrentPool()) pool->SequenceAdd(*this, TweenPool::Place::Join, 0, &tween, nullptr);
    return *this;
}

Sequence& Sequence::Insert(float time, Tween tween) {
    if (TweenPool* pool = Tweens::CurrentPool())
        pool->SequenceAdd(*this, TweenPool::Place::Insert, time, &tween, nullptr);
    return *this;
}

// Passes a null tween, which marks the entry as a callback; the tween placements pass a null
// callback instead.
Sequence& Sequence::AppendCallback(TweenCallback callback) {
    if (TweenPool* pool = Tweens::CurrentPool())
        pool->SequenceAdd(*this, TweenPool::Place::Append, 0, nullptr, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, TweenCallback callback) {
    if (TweenPool* pool = Tweens::CurrentPool())
        pool->SequenceAdd(*this, TweenPool::Place::Insert, time, nullptr, std::move(callback));
    return *this;
}

// A gap has neither tween nor callback, so it uses its own pool call instead of SequenceAdd.
Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenPool* pool = Tweens::CurrentPool()) pool->SequenceInterval(*this, seconds);
    return *this;
}

}  // namespace engine
