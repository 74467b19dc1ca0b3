// Sequences: tweens and callbacks on one timeline, driven by the sequence's own clock.

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/tween/internal/tween_pool.h"

namespace engine {

using namespace tween_detail;

// Starts from the stored duration, so trailing intervals and callbacks count and the result never
// falls below it. A part is measured only while its slot still has the generation noted when it
// was added. Nested sequences are measured through Span, which calls back here.
float TweenPool::TimelineLength(std::uint32_t slot) const {
    const SequenceData& s = _sequences[Rec(slot).sequence];
    float length = s.duration;
    for (const SequenceEntry& e : s.entries)
        if (e.slot != kNoSlot && Rec(e.slot).generation == e.generation)
            length = std::max(length, e.position + Span(e.slot));
    return length;
}

// The delay counts once, before the first loop: delay 0.5, duration 2 and 3 loops give 6.5. An
// endless tween (loops -1) counts as a single pass.
float TweenPool::Span(std::uint32_t slot) const {
    const Record& r = Rec(slot);
    const float one = r.kind == Kind::Sequence ? TimelineLength(slot) : r.duration;
    return r.delay + one * static_cast<float>(std::max(r.loops, 1));
}

void TweenPool::SequenceAdd(const Sequence& sequence, Place place, float time, const Tween* tween,
                            TweenCallback callback) {
    Record* s = Find(sequence);
    if (!s || s->kind != Kind::Sequence) return;
    if (s->started) {
        Log::Warning("Sequence: tweens and callbacks can only be added before the sequence starts");
        return;
    }
    SequenceData& data = _sequences[s->sequence];
    SequenceEntry entry;
    // Append starts at the current end, Join where the last added tween starts. After a 2 s tween
    // at 0, joining a 3 s one puts it at 0 too, and the next append lands at 3.
    entry.position = place == Place::Append ? data.duration
                     : place == Place::Join ? data.lastStart
                                            : (std::isfinite(time) && time > 0 ? time : 0.0f);
    if (tween) {
        Record* child = Find(*tween);
        if (!child) {
            Log::Warning("Sequence: the tween to add has already ended");
            return;
        }
        if (child->started || child->parent != kNoSlot) {
            Log::Warning("Sequence: only a tween that has not started and is in no sequence can be added");
            return;
        }
        // Climbs from this sequence through its parents. A cycle would make Span and
        // TimelineLength call each other without end.
        for (std::uint32_t up = sequence._slot; up != kNoSlot; up = Rec(up).parent)
            if (up == tween->_slot) {
                Log::Warning("Sequence: a sequence cannot contain itself");
                return;
            }
        // Off the running list, so that only the sequence moves its clock. From here on the
        // sequence also ends and frees it, through the entry.
        Detach(tween->_slot);
        child->parent = sequence._slot;
        if (child->loops < 0) {
            Log::Warning("Sequence: a tween inside a sequence cannot loop forever; it plays once");
            child->loops = 1;
        }
        RefreshFast(tween->_slot);
        entry.slot = tween->_slot;
        entry.generation = child->generation;
        data.lastStart = entry.position;
        data.duration = std::max(data.duration, entry.position + Span(tween->_slot));
    } else {
        // Leaves `lastStart` alone, so a Join after a callback still lines up with the last tween.
        entry.callback = std::move(callback);
        data.duration = std::max(data.duration, entry.position);
    }
    // Keeps entries sorted by position, which lets Sweep stop early; entries at equal positions
    // stay in the order they were added.
    const auto at = std::upper_bound(data.entries.begin(), data.entries.end(), entry.position,
                                     [](float t, const SequenceEntry& e) { return t < e.position; });
    data.entries.insert(at, std::move(entry));
    SetDuration(sequence._slot, data.duration);
}

void TweenPool::SequenceInterval(const Sequence& sequence, float seconds) {
    Record* s = Find(sequence);
    if (!s || s->kind != Kind::Sequence) return;
    if (s->started) {
        Log::Warning("Sequence: intervals can only be added before the sequence starts");
        return;
    }
    SequenceData& data = _sequences[s->sequence];
    // No entry is made and `lastStart` stays: only the end moves, so the next Append leaves the
    // gap.
    data.duration += std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
    SetDuration(sequence._slot, data.duration);
}

void TweenPool::PrepareSequence(std::uint32_t slot) {
    // Lengths are taken now: settings changed on the parts after they were added count.
    SequenceData& s = _sequences[Rec(slot).sequence];
    s.duration = TimelineLength(slot);
    // Before every position, so that a callback at 0 counts as crossed by the first sweep.
    s.cursor = -1;
    s.pending = kNoEntry;
    s.loop = 0;
    SetDuration(slot, s.duration);
}

void TweenPool::RenderSequence(std::uint32_t slot, int loop, float local) {
    Record& r = Rec(slot);
    SequenceData& s = _sequences[r.sequence];
    if (loop != s.loop) {
        // Finish the pass under way, then begin the new one.
        const bool backward = r.loopType == LoopType::Yoyo && s.loop % 2 == 1;
        // False means that a callback ended the sequence, so nothing more of it may be touched.
        if (!Sweep(slot, backward ? 0.0f : r.duration)) return;
        // A yoyo turns round where the cursor stands instead. Rewind zeroes the loop number, so
        // the new one is stored after it.
        if (r.loopType == LoopType::Restart) Rewind(slot);
        s.loop = loop;
    }
    Sweep(slot, local);
}

// Plays the timeline from the cursor to `to`, in either direction. Returns false as soon as the
// sequence no longer holds its slot, with the cursor left where it was.
bool TweenPool::Sweep(std::uint32_t slot, float to) {
    const std::uint32_t generation = Rec(slot).generation;
    SequenceData& s = _sequences[Rec(slot).sequence];
    const float from = s.cursor;
    if (to >= from) {
        for (std::size_t k = 0; k < s.entries.size(); ++k) {
            SequenceEntry& e = s.entries[k];
            if (e.position > to) break;
            // The cursor follows the sweep, so that a completion from inside a callback carries
            // on from here.
            s.cursor = std::max(s.cursor, e.position);
            if (e.slot == kNoSlot) {
                // Entries from `pending` on were not reached yet by a sweep whose callback moved
                // the timeline on (a completion), even where they share the cursor's position.
                if (from < e.position || k >= s.pending) {
                    // With two callbacks at 1.0, the first may complete the sequence. The nested
                    // sweep then starts at 1.0, and only `pending` tells it that the second has
                    // yet to run.
                    const std::size_t outer = s.pending;
                    s.pending = k + 1;
                    Invoke(e.callback, slot);
                    if (Same(slot, generation)) s.pending = outer;
                }
            } else {
                if (!Same(e.slot, e.generation)) continue;
                Record& child = Rec(e.slot);
                // Already finished in this pass; rendering it again would repeat its update
                // callback.
                if (child.passDone) continue;
                if (!TargetAlive(child)) {
                    MarkDead(e.slot);
                    continue;
                }
                // A part whose span ends by `to` ends now, whatever the rounding of the
                // subtraction: the timeline's length is the same sum, so the last part always
                // reaches its end value and its completion.
                float local = to - e.position - child.delay;
                if (e.position + Span(e.slot) <= to)
                    local = std::max(local, child.duration * static_cast<float>(std::max(child.loops, 1)));
                // Still negative during the part's delay, in which case Render only stores the
                // time of an unstarted part.
                Render(e.slot, local);
            }
            if (!Same(slot, generation)) return false;
        }
    } else {
        // Last to first, so that where parts share a target the earliest one writes last.
        for (std::size_t k = s.entries.size(); k-- > 0;) {
            SequenceEntry& e = s.entries[k];
            if (e.position > from) continue;
            s.cursor = std::min(s.cursor, e.position);
            if (e.slot == kNoSlot) {
                // The starting point is left out: going back from 2 to 1 runs a callback at 1 but
                // not one at 2, which the forward pass has already run.
                if (to <= e.position && e.position < from) Invoke(e.callback, slot);
            } else {
                if (!Same(e.slot, e.generation)) continue;
                Record& child = Rec(e.slot);
                // Skips parts with nothing to undo: those never started, and those that end by
                // `to` and so keep their end value.
                if (!child.started || e.position + Span(e.slot) <= to) continue;
                if (!TargetAlive(child)) {
                    MarkDead(e.slot);
                    continue;
                }
                // Lets the part play and complete again on the next forward pass.
                child.passDone = false;
                Render(e.slot, to - e.position - child.delay);
            }
            if (!Same(slot, generation)) return false;
        }
    }
    s.cursor = to;
    return true;
}

// Puts the parts back to their start values for a new pass, last to first as in a backward sweep.
// They stay started, so start values are not read again and onStart does not run again.
void TweenPool::Rewind(std::uint32_t slot) {
    SequenceData& s = _sequences[Rec(slot).sequence];
    for (std::size_t k = s.entries.size(); k-- > 0;) {
        const SequenceEntry& e = s.entries[k];
        if (e.slot == kNoSlot || !Same(e.slot, e.generation)) continue;
        Record& child = Rec(e.slot);
        child.passDone = false;
        TimeOf(e.slot) = -child.delay;
        if (!child.started) continue;
        if (child.kind == Kind::Sequence) {
            Rewind(e.slot);
        } else {
            // Goes straight to Write, so no update or completion callback runs.
            Progress p;
            p.landing = Landing::Start;
            p.duration = child.duration;
            Write(e.slot, p, 0);
        }
    }
    s.cursor = -1;
    s.loop = 0;
}

}  // namespace engine
