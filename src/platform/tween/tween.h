#pragma once
// Handles to running tweens. A tween animates one value over a duration in seconds of scaled
// game time (or of physics steps); the engine that runs it lives in platform/tween/tweens.h.
//
// Life cycle: a tween is made by a shortcut (DOMove, Tweens::To, ...) and configured through its
// handle in the same frame. It starts on the first update step that processes it: it waits out its
// delay, then reads its start value, runs OnStart, and from then on writes its value and runs
// OnUpdate after every step. At the end it writes the exact end value, runs OnUpdate and then
// OnComplete, and its slot goes back to the pool. A killed tween writes nothing more and runs no
// callback (unless the kill asks to complete it). A handle is a small value: copy it freely; once
// its tween has ended it reads as not active and every call on it does nothing.

#include <cstdint>

#include "platform/core/inplace_function.h"
#include "platform/tween/ease.h"

namespace engine {

class Object;
class Tweens;

// A tween's callbacks, read and write functions: captures of up to 48 bytes (a few handles and a
// position) for a callback and 32 for the others stay inside the tween's pooled slot, so a warm
// pool makes such tweens without heap allocations. Larger captures still work, on the heap.
using TweenCallback = InplaceFunction<void(), 48>;
template <class T>
using TweenGetter = InplaceFunction<T(), 32>;
template <class T>
using TweenSetter = InplaceFunction<void(T), 32>;

// What a tween does at the end of each loop: Restart jumps back to the start value; Yoyo plays
// the next loop backwards (back and forth).
enum class LoopType : std::uint8_t { Restart, Yoyo };

// Normal tweens advance each frame by the scaled frame time; Fixed ones on each physics step by
// the step time.
enum class UpdateType : std::uint8_t { Normal, Fixed };

class Tween {
public:
    Tween() = default;

    // Not killed and not yet completed.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    // Seconds played since the start (after the delay), across loops.
    float Elapsed() const;
    // Seconds of one loop; 0 for a handle that is not active.
    float Duration() const;

    // The easing of every loop; the overshoot (Back) or amplitude (Elastic) and the period
    // (Elastic, in fractions of the duration) take the curve's defaults unless given.
    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, float overshootOrAmplitude);
    Tween& SetEase(Ease ease, float overshootOrAmplitude, float period);
    // Seconds to wait before the start; only before the tween has started.
    Tween& SetDelay(float seconds);
    // Number of loops (1 by default; -1 plays forever; 0 reads as 1).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The object this tween belongs to: Tweens::Kill(target) and IsTweening(target) find it by this
    // object, and the tween is killed silently once the object has been destroyed.
    Tween& SetTarget(const Object& target);
    Tween& SetUpdate(UpdateType type);
    // The end value is an offset from the start value (read when the tween starts).
    Tween& SetRelative(bool relative = true);
    // Once, when the tween first plays (after its delay, once its start value has been read).
    Tween& OnStart(TweenCallback callback);
    // After every step that wrote a value.
    Tween& OnUpdate(TweenCallback callback);
    // After the end value has been written.
    Tween& OnComplete(TweenCallback callback);
    Tween& Pause();
    Tween& Play();

    // Stops the tween where it is; with `complete` it jumps to its end first (see Complete).
    void Kill(bool complete = false);
    // Jumps to the end: starts the tween if it has not started, writes the end value (of the
    // first loop, for a tween that loops forever), runs OnUpdate and OnComplete, and ends it.
    void Complete();

    friend bool operator==(const Tween&, const Tween&) = default;

protected:
    friend class Tweens;
    friend class TweenPool;
    Tween(std::uint32_t slot, std::uint32_t generation) : _slot(slot), _generation(generation) {}

    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;  // 0: the empty handle
};

// A tween made of other tweens and callbacks placed on one timeline. Tweens put into a sequence
// belong to it: the sequence drives them (their own update type is ignored) and they end with it;
// killing or completing by target passes them by.
// Only tweens that have not started yet can be put into a sequence, and only before the sequence
// starts. A sequence's easing applies to its whole timeline; its default is Linear.
class Sequence : public Tween {
public:
    Sequence() = default;

    // Places `tween` at the current end of the timeline.
    Sequence& Append(Tween tween);
    // Places `tween` at the start time of the previously placed tween.
    Sequence& Join(Tween tween);
    // Places `tween` at `time` seconds into the timeline (the timeline grows to fit).
    Sequence& Insert(float time, Tween tween);
    // Runs `callback` when the timeline passes the given point (in either direction).
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float time, TweenCallback callback);
    // Extends the timeline by `seconds` of nothing.
    Sequence& AppendInterval(float seconds);

private:
    friend class Tweens;
    friend class TweenPool;
    using Tween::Tween;
};

}  // namespace engine
