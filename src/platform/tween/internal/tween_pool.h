#pragma once
// The tween engine's storage and clock (internal). Slots are pooled: a slot's record keeps its
// callbacks' storage and its driver box across uses, so that a warm pool makes tweens without
// touching the heap (callbacks whose captures outgrow their room in the record excepted).
//
// Layout: the step loop walks a list of running slots in creation order; each entry carries the
// path its tween took the last time the loop saw it, so that the loop reads one record for each
// tween it can step by itself. Two kinds take such an inline path while they play a single loop
// with no update callback outside a sequence: plain float tweens with a quadratic curve (Linear,
// InQuad, OutQuad), whose per-step data sits in one array of `Hot` records (32 bytes) walked in
// runs of slots that follow one another, as tweens made together take them, and driven
// tweens whose driver has an inline form (the transform, colour and opacity shortcuts), whose
// clock, curve and values sit in `DrivenStep` records of one cache line. Everything else (callbacks,
// drivers, settings) sits in records of stable address, read only off the inline path, since
// callbacks and drivers may run while new tweens are made.
//
// The inline path checks that a driven tween's object is alive only after some object has been
// destroyed since it last looked (`detail::s_destroyedObjects`): until then every object it saw
// alive still is.
//
// Targets: each slot with a target is on a ring of the slots of that target, and an index finds
// a target's ring, so that killing by target and IsTweening cost what that target's own tweens
// cost. A slot leaves its ring when it dies.
//
// Re-entrancy: callbacks may make, kill and complete tweens (their own included) while a step
// runs. A dead slot is only recycled when its list is compacted after the step, so neither a
// running callback nor a list entry ever sees its slot reused under it.

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/object.h"
#include "platform/tween/internal/target_index.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_driver.h"

namespace engine {

namespace tween_detail {

inline constexpr std::uint32_t kNoSlot = std::numeric_limits<std::uint32_t>::max();
// The entry of a running list whose tween has moved to another list: slot 0, never a tween.
inline constexpr std::uint32_t kMovedAway = 0;

enum class Kind : std::uint8_t { Empty, DirectFloat, Driver, Sequence };

// The way the step loop takes a tween; kept in the top bits of its running-list entry
// (kPathShift, tween_driver.h).
enum class Path : std::uint8_t { General, Float, Driven };
static_assert(kDrivenTag == static_cast<std::uint32_t>(Path::Driven) << kPathShift);

struct Hot {
    // Seconds played past the delay, across loops; negative during the delay. DrivenStep::time holds
    // it instead while the tween is on the driven path.
    float time = 0;
    // 1 / duration for a plain float tween on the inline path, NaN for every other one: the one
    // test `time * fastInverse < 1` then both confirms the path and sees that the tween is not ending.
    float fastInverse = std::numeric_limits<float>::quiet_NaN();
    float start = 0;  // plain float tweens: start value and change
    float change = 0;
    // The value is start + t * (curveA + curveB * t): Linear, InQuad and OutQuad with no branch,
    // times the change.
    float curveA = 0;
    float curveB = 0;
    float* direct = nullptr;  // plain float tweens: the value written; null for all others
};
static_assert(sizeof(Hot) == 32, "the step loop reads Hot records back to back");

// A slot's place on the ring of its target's slots.
struct TargetLink {
    const Object* target = nullptr;  // null: no target, or dead
    std::uint32_t previous = kNoSlot;
    std::uint32_t next = kNoSlot;
};

struct Record {
    std::uint32_t generation = 0;
    bool alive = false;
    bool started = false;
    bool paused = false;
    bool relative = false;
    bool hasTarget = false;
    bool passDone = false;           // in a sequence: reached its end in the current forward pass
    bool completing = false;         // inside Complete: a second Complete from a callback does nothing
    bool inlined = false;            // started driven tween whose DrivenStep is filled
    Path path = Path::General;       // the inline path it is on, if any
    std::uint32_t callbackSets = 0;  // counts SetCallback calls, to tell a replaced callback
    Kind kind = Kind::Empty;
    LoopType loopType = LoopType::Restart;
    UpdateType update = UpdateType::Normal;
    Ease ease = kDefaultEase;
    float duration = 0;                   // seconds of one loop
    float overshoot = kDefaultOvershoot;  // or the amplitude of Elastic curves
    float delay = 0;
    float period = 0;
    float directEnd = 0;
    int loops = 1;                     // -1: forever
    double wrapped = 0;                // seconds taken off `Hot::time` of a tween that loops forever
    std::uint32_t parent = kNoSlot;    // the sequence that drives this slot
    std::uint32_t sequence = kNoSlot;  // index of this sequence's timeline
    HandleBase target;
    HandleBase inlineTarget;             // the object an inlined driver writes
    InlineWriter inlineWrite = nullptr;  // its write, for steps its run leaves to the general loop
    TweenCallback onStart, onUpdate, onComplete;
    DriverBox driver;
};

struct SequenceEntry {
    float position = 0;            // seconds into the timeline
    std::uint32_t slot = kNoSlot;  // kNoSlot: a callback
    std::uint32_t generation = 0;
    TweenCallback callback;
};

inline constexpr std::size_t kNoEntry = std::numeric_limits<std::size_t>::max();

struct SequenceData {
    std::vector<SequenceEntry> entries;  // by position; equal positions in insertion order
    float duration = 0;
    float lastStart = 0;             // position of the most recently placed tween, for Join
    float cursor = -1;               // timeline point last swept to; -1 before the first sweep of a loop
    std::size_t pending = kNoEntry;  // while a callback runs: the index of the entry after it
    int loop = 0;
};

}  // namespace tween_detail

class TweenPool {
public:
    TweenPool();
    ~TweenPool();
    TweenPool(const TweenPool&) = delete;
    TweenPool& operator=(const TweenPool&) = delete;

    Tween CreateDirect(float& value, float end, float duration);
    // A tween whose value is written by the driver that the caller puts into the returned box.
    Tween CreateDriven(float duration, tween_detail::DriverBox*& box);
    Tween CreateEmpty(float duration);
    Sequence CreateSequence();

    // The live record behind a handle, or null.
    tween_detail::Record* Find(const Tween& tween);
    const tween_detail::Record* Find(const Tween& tween) const;
    float Elapsed(const Tween& tween) const;

    void SetEase(const Tween& tween, Ease ease, float overshootOrAmplitude, float period);
    void SetDelay(const Tween& tween, float seconds);
    void SetLoops(const Tween& tween, int loops, LoopType type);
    void SetTarget(const Tween& tween, const Object& target);
    void SetUpdate(const Tween& tween, UpdateType type);
    void SetRelative(const Tween& tween, bool relative);
    void SetPaused(const Tween& tween, bool paused);
    enum class Hook { Start, Update, Complete };
    void SetCallback(const Tween& tween, Hook hook, TweenCallback callback);

    void Kill(const Tween& tween, bool complete);
    int KillTarget(const Object* target, bool complete);
    int KillAll(bool complete);
    bool IsTweening(const Object* target) const;

    // Places a tween (kNoSlot entries: a callback) on a sequence's timeline.
    enum class Place { Append, Join, Insert };
    void SequenceAdd(const Sequence& sequence, Place place, float time, const Tween* tween, TweenCallback callback);
    void SequenceInterval(const Sequence& sequence, float seconds);

    // Advances every tween of one update type by `seconds`.
    void Advance(UpdateType type, float seconds);

    int ActiveCount() const { return _active; }
    std::size_t SlotCount() const { return _hot.size() - 1; }

private:
    using Record = tween_detail::Record;
    static constexpr std::uint32_t kChunkBits = 8;
    static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;

    Record& Rec(std::uint32_t slot) { return _chunks[slot >> kChunkBits][slot & (kChunkSize - 1)]; }
    const Record& Rec(std::uint32_t slot) const { return _chunks[slot >> kChunkBits][slot & (kChunkSize - 1)]; }
    tween_detail::DrivenStep& InlineOf(std::uint32_t slot) { return _inline[slot]; }
    bool Same(std::uint32_t slot, std::uint32_t generation) const {
        const Record& r = Rec(slot);
        return r.alive && r.generation == generation;
    }

    std::uint32_t Allocate(tween_detail::Kind kind, float duration);
    void SetDuration(std::uint32_t slot, float duration);
    // Puts a tween on the inline path it can take now, or off it.
    void RefreshFast(std::uint32_t slot);
    // The clock of a tween (Hot::time), wherever its path keeps it.
    float& TimeOf(std::uint32_t slot) {
        return Rec(slot).path == tween_detail::Path::Driven ? InlineOf(slot).time : _hot[slot].time;
    }
    float TimeOf(std::uint32_t slot) const { return const_cast<TweenPool*>(this)->TimeOf(slot); }
    // A running-list entry: the slot and its path.
    std::uint32_t Entry(std::uint32_t slot) const {
        return slot | static_cast<std::uint32_t>(Rec(slot).path) << tween_detail::kPathShift;
    }
    void Link(std::uint32_t slot, const Object* target);  // onto the target's ring
    void Unlink(std::uint32_t slot);
    void Detach(std::uint32_t slot);  // takes a slot out of its running list
    void StepSlow(std::uint32_t slot, UpdateType type, float seconds);
    bool TargetAlive(const Record& r) const;
    // Puts a tween at `time` (seconds past its delay), starting it when it gets there, and runs
    // its callbacks; `complete` forces the end.
    void Render(std::uint32_t slot, float time, bool complete = false);
    void StartTween(std::uint32_t slot);
    void Write(std::uint32_t slot, const tween_detail::Progress& progress, int loop);
    void Finish(std::uint32_t slot);
    void MarkDead(std::uint32_t slot);
    void Free(std::uint32_t slot);
    // Drops the dead and moved-away entries of a running list and finds its runs again.
    void Compact(UpdateType type);
    void FindRuns(int index);
    // Runs a callback of the tween in `slot`.
    void Invoke(TweenCallback& callback, std::uint32_t slot);
    // Runs a callback that stays with its tween, held aside while it runs: it may replace or
    // clear itself without freeing the closure that is running.
    void InvokeKept(std::uint32_t slot, TweenCallback tween_detail::Record::*hook);

    // Sequences (sequence.cpp).
    float Span(std::uint32_t slot) const;  // delay and every loop
    float TimelineLength(std::uint32_t slot) const;
    void PrepareSequence(std::uint32_t slot);
    void RenderSequence(std::uint32_t slot, int loop, float local);
    // Moves a sequence's timeline from its cursor to `to`, driving its tweens and running the
    // callbacks it passes. False once the sequence has been killed meanwhile.
    bool Sweep(std::uint32_t slot, float to);
    // Back to the start of the timeline without callbacks (a restarting loop).
    void Rewind(std::uint32_t slot);

    std::vector<tween_detail::Hot> _hot;
    std::vector<tween_detail::DrivenStep> _inline;  // by slot
    std::vector<tween_detail::TargetLink> _links;   // by slot
    tween_detail::TargetIndex _byTarget;            // target -> a slot on its ring
    // Slots (and generations) to kill by target, taken before the first kill; nested kills from
    // callbacks add theirs above and take them off again.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> _killing;
    std::vector<std::unique_ptr<Record[]>> _chunks;
    std::vector<std::uint32_t> _free;
    std::vector<std::uint32_t> _running[2];  // entries by update type, in creation order
    // Per running-list entry, as of the end of the last step: how many entries from it on are
    // plain floats on the float path whose slots follow one another (0: not on it), so that the
    // step loop walks their `Hot` records without the list. Entries made since have none; emptied
    // when an entry moves to the other list. A tween leaving the float path may stay in its run:
    // its record fails the loop's test.
    std::vector<std::uint32_t> _runs[2];
    bool _staleRuns[2] = {false, false};  // an entry changed path, or a slot was freed
    // Per update type: s_destroyedObjects when every driven tween on the inline path of that
    // type was last seen with its object alive.
    std::uint64_t _checkedAt[2] = {~0ull, ~0ull};
    bool _dirty[2] = {false, false};
    bool _advancing[2] = {false, false};
    std::deque<tween_detail::SequenceData> _sequences;
    std::vector<std::uint32_t> _freeSequences;
    int _active = 0;
};

}  // namespace engine
