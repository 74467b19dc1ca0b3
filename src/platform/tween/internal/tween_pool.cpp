#include "platform/tween/internal/tween_pool.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/guarded_call.h"
#include "platform/core/log.h"

namespace engine {

using namespace tween_detail;

namespace {
// Process-wide, never reset: a handle kept from an earlier engine can never match a new tween.
std::uint32_t s_lastGeneration = 0;

std::uint32_t NextGeneration() {
    if (++s_lastGeneration == 0) ++s_lastGeneration;
    return s_lastGeneration;
}

float Sanitized(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f; }

// Steps the plain float tweens of hot[first..end) in turn, up to the first one that is ending or
// off the float path; returns it. A function of its own, aligned on a cache line: the speed of so
// short a loop depends on where its branches fall in the lines it is fetched from, which would
// otherwise move with every change elsewhere in this file.
[[gnu::noinline, gnu::aligned(64)]] Hot* StepRun(Hot* h, Hot* const end, float seconds) {
    for (; h != end; ++h) {
        const float time = h->time + seconds;
        const float progress = time * h->fastInverse;  // NaN off the path: the test fails
        if (!(progress < 1)) break;
        h->time = time;
        *h->direct = h->start + progress * (h->curveA + h->curveB * progress);
    }
    return h;
}

// Steps the plain float tweens of list[i..] on the float path, in a loop that calls nothing else,
// up to the first entry of another path or one that is ending; returns that entry's index. Within
// a run (`runs`, TweenPool::_runs) the slots follow each other, so the loop walks their records
// straight through without reading the list; past the runs it goes by each entry's tag.
std::size_t StepFloats(const std::uint32_t* list, const std::uint32_t* runs, std::size_t runCount, std::size_t i,
                       std::size_t count, Hot* hot, float seconds) {
    constexpr std::uint32_t tag = static_cast<std::uint32_t>(Path::Float) << kPathShift;
    while (i < count) {
        const std::size_t length = i < runCount ? runs[i] : 0;
        if (length == 0) {
            const std::uint32_t slot = list[i] ^ tag;  // above kSlotMask: another path
            if (slot > kSlotMask) break;
            Hot& h = hot[slot];
            const float time = h.time + seconds;
            const float progress = time * h.fastInverse;
            if (!(progress < 1)) break;
            h.time = time;
            *h.direct = h.start + progress * (h.curveA + h.curveB * progress);
            ++i;
            continue;
        }
        Hot* const first = hot + (list[i] & kSlotMask);
        Hot* const end = first + length;
        Hot* const stopped = StepRun(first, end, seconds);
        i += static_cast<std::size_t>(stopped - first);
        if (stopped != end) break;
    }
    return i;
}

// Steps the driven tweens of list[i..] on the driven path, run by run, each run in the loop of
// its writer, up to the first entry that none of them steps; returns that entry's index. Only
// while no object has been destroyed since every one of them was seen alive: writes destroy
// nothing, so that holds through the runs.
std::size_t StepDriven(const std::uint32_t* list, std::size_t i, std::size_t count, DrivenStep* steps, float seconds) {
    while (i < count) {
        const std::uint32_t slot = list[i] ^ kDrivenTag;  // above kSlotMask: another path
        if (slot > kSlotMask) break;
        const std::size_t next = steps[slot].run(list, i, count, steps, seconds);
        if (next == i) break;
        i = next;
    }
    return i;
}
}  // namespace

TweenPool::TweenPool() {
    // Slot 0 is never a tween (its handle would be the empty one): running lists point moved-away
    // entries at it, so that the step loop needs no test of its own for them.
    _chunks.push_back(std::make_unique<Record[]>(kChunkSize));
    _hot.emplace_back();
    _inline.emplace_back();
    _links.emplace_back();
}

TweenPool::~TweenPool() {
    // Records go with their chunks; nothing runs callbacks on the way out.
    _running[0].clear();
    _running[1].clear();
}

std::uint32_t TweenPool::Allocate(Kind kind, float duration) {
    std::uint32_t slot;
    if (!_free.empty()) {
        slot = _free.back();
        _free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(_hot.size());
        if ((slot & (kChunkSize - 1)) == 0) _chunks.push_back(std::make_unique<Record[]>(kChunkSize));
        _hot.emplace_back();
        _inline.emplace_back();
        _links.emplace_back();
    }
    Record& r = Rec(slot);
    r.generation = NextGeneration();
    r.alive = true;
    r.started = r.paused = r.relative = r.hasTarget = r.passDone = r.completing = r.inlined = false;
    r.kind = kind;
    r.ease = kDefaultEase;
    r.overshoot = kDefaultOvershoot;
    r.loopType = LoopType::Restart;
    r.update = UpdateType::Normal;
    r.delay = r.period = r.directEnd = 0;
    r.loops = 1;
    r.wrapped = 0;
    r.parent = r.sequence = kNoSlot;
    r.path = Path::General;
    _hot[slot] = Hot{};
    InlineOf(slot).fastInverse = std::numeric_limits<float>::quiet_NaN();
    SetDuration(slot, duration);
    _running[0].push_back(slot);
    ++_active;
    return slot;
}

void TweenPool::SetDuration(std::uint32_t slot, float duration) {
    Rec(slot).duration = Sanitized(duration);
    RefreshFast(slot);
}

Tween TweenPool::CreateDirect(float& value, float end, float duration) {
    const std::uint32_t slot = Allocate(Kind::DirectFloat, duration);
    Rec(slot).directEnd = end;
    _hot[slot].direct = &value;
    return Tween(slot, Rec(slot).generation);
}

Tween TweenPool::CreateDriven(float duration, DriverBox*& box) {
    const std::uint32_t slot = Allocate(Kind::Driver, duration);
    box = &Rec(slot).driver;
    return Tween(slot, Rec(slot).generation);
}

Tween TweenPool::CreateEmpty(float duration) {
    const std::uint32_t slot = Allocate(Kind::Empty, duration);
    return Tween(slot, Rec(slot).generation);
}

Sequence TweenPool::CreateSequence() {
    const std::uint32_t slot = Allocate(Kind::Sequence, 0);
    Record& r = Rec(slot);
    if (!_freeSequences.empty()) {
        r.sequence = _freeSequences.back();
        _freeSequences.pop_back();
    } else {
        r.sequence = static_cast<std::uint32_t>(_sequences.size());
        _sequences.emplace_back();
    }
    SequenceData& s = _sequences[r.sequence];
    s.entries.clear();
    s.duration = s.lastStart = 0;
    s.cursor = -1;
    s.pending = kNoEntry;
    s.loop = 0;
    r.ease = Ease::Linear;
    return Sequence(slot, r.generation);
}

Record* TweenPool::Find(const Tween& tween) {
    if (tween._generation == 0 || tween._slot >= _hot.size()) return nullptr;
    return Same(tween._slot, tween._generation) ? &Rec(tween._slot) : nullptr;
}

const Record* TweenPool::Find(const Tween& tween) const { return const_cast<TweenPool*>(this)->Find(tween); }

float TweenPool::Elapsed(const Tween& tween) const {
    const Record* r = Find(tween);
    if (!r) return 0;
    const double played = std::max(0.0, static_cast<double>(TimeOf(tween._slot)) + r->wrapped);
    return static_cast<float>(r->loops > 0 ? std::min(played, static_cast<double>(r->duration) * r->loops) : played);
}

// --- Settings ---------------------------------------------------------------------------------

void TweenPool::RefreshFast(std::uint32_t slot) {
    Record& r = Rec(slot);
    Hot& h = _hot[slot];
    DrivenStep& d = InlineOf(slot);
    if (r.path == Path::Driven) h.time = d.time;
    r.path = Path::General;
    h.fastInverse = d.fastInverse = std::numeric_limits<float>::quiet_NaN();
    if (!r.alive || !r.started || r.paused || r.loops != 1 || r.onUpdate || r.parent != kNoSlot || !(r.duration > 0))
        return;
    // A plain float has no object to outlive. A driven tween's target must be the object its
    // driver writes, the one object the inline path watches, and that object must be alive now:
    // the path looks again only once something has been destroyed.
    const bool driven =
        r.kind == Kind::Driver && r.inlined && r.inlineTarget && (!r.hasTarget || r.target == r.inlineTarget);
    const bool plain = r.kind == Kind::DirectFloat && !r.hasTarget;
    if (!plain && !driven) return;
    // The curves as t * (a + b * t).
    float a = 0, b = 0;
    bool quadratic = true;
    switch (r.ease) {
        case Ease::Linear:
            a = 1;
            break;
        case Ease::InQuad:
            b = 1;
            break;
        case Ease::OutQuad:
            a = 2, b = -1;
            break;
        default:
            quadratic = false;
            break;
    }
    if (driven) {
        d.time = h.time;
        d.curveA = quadratic ? a : std::numeric_limits<float>::quiet_NaN();
        d.curveB = b;
        d.fastInverse = 1 / r.duration;
        r.path = Path::Driven;
    } else if (quadratic) {
        h.curveA = a * h.change;
        h.curveB = b * h.change;
        h.fastInverse = 1 / r.duration;
        r.path = Path::Float;
    }
}

void TweenPool::SetEase(const Tween& tween, Ease ease, float overshootOrAmplitude, float period) {
    Record* r = Find(tween);
    if (!r) return;
    r->ease = ease;
    r->overshoot = std::isfinite(overshootOrAmplitude) ? overshootOrAmplitude : DefaultOvershootOrAmplitude(ease);
    r->period = std::isfinite(period) && period > 0 ? period : 0;
    RefreshFast(tween._slot);
}

void TweenPool::SetDelay(const Tween& tween, float seconds) {
    Record* r = Find(tween);
    if (!r) return;
    if (r->started) {
        Log::Warning("Tween: SetDelay ignored on a tween that has already started");
        return;
    }
    r->delay = Sanitized(seconds);
    TimeOf(tween._slot) = -r->delay;
}

void TweenPool::SetLoops(const Tween& tween, int loops, LoopType type) {
    Record* r = Find(tween);
    if (!r) return;
    r->loops = loops < 0 ? -1 : std::max(loops, 1);
    if (r->loops < 0 && r->parent != kNoSlot) {
        Log::Warning("Tween: a tween inside a sequence cannot loop forever; it plays once");
        r->loops = 1;
    }
    r->loopType = type;
    RefreshFast(tween._slot);
}

void TweenPool::SetTarget(const Tween& tween, const Object& target) {
    Record* r = Find(tween);
    if (!r) return;
    r->target = HandleBase(&target);
    r->hasTarget = true;
    Unlink(tween._slot);
    Link(tween._slot, &target);
    RefreshFast(tween._slot);
}

void TweenPool::Detach(std::uint32_t slot) {
    Record& r = Rec(slot);
    auto& list = _running[static_cast<int>(r.update)];
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it & kSlotMask) == slot) {
            *it = kMovedAway;
            _dirty[static_cast<int>(r.update)] = true;
            _runs[static_cast<int>(r.update)].clear();  // a run would step the tween that left
            return;
        }
}

void TweenPool::SetUpdate(const Tween& tween, UpdateType type) {
    Record* r = Find(tween);
    if (!r || r->update == type) return;
    if (r->parent != kNoSlot) {
        r->update = type;  // the sequence drives it; kept only to be read back
        return;
    }
    Detach(tween._slot);
    r->update = type;
    _running[static_cast<int>(type)].push_back(tween._slot);
    RefreshFast(tween._slot);
}

void TweenPool::SetRelative(const Tween& tween, bool relative) {
    Record* r = Find(tween);
    if (!r) return;
    if (r->started) {
        Log::Warning("Tween: SetRelative ignored on a tween that has already started");
        return;
    }
    r->relative = relative;
}

void TweenPool::SetPaused(const Tween& tween, bool paused) {
    if (Record* r = Find(tween)) {
        r->paused = paused;
        RefreshFast(tween._slot);
    }
}

void TweenPool::SetCallback(const Tween& tween, Hook hook, TweenCallback callback) {
    Record* r = Find(tween);
    if (!r) return;
    (hook == Hook::Start ? r->onStart : hook == Hook::Update ? r->onUpdate : r->onComplete) = std::move(callback);
    ++r->callbackSets;
    RefreshFast(tween._slot);
}

// --- Ending -----------------------------------------------------------------------------------

void TweenPool::Kill(const Tween& tween, bool complete) {
    Record* r = Find(tween);
    if (!r) return;
    // A tween whose target is gone ends silently, completed or not: its driver has nothing to
    // read or write.
    if (!complete || !TargetAlive(*r)) {
        MarkDead(tween._slot);
    } else if (!r->completing) {
        r->completing = true;
        Render(tween._slot, 0, true);
    }
}

int TweenPool::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    const std::uint32_t first = _byTarget.Find(target);
    if (first == kNoSlot) return 0;
    // Taken first: kills change the ring, and tweens made by completion callbacks meanwhile are
    // not looked at.
    const std::size_t base = _killing.size();
    for (std::uint32_t slot = first;;) {
        _killing.emplace_back(slot, Rec(slot).generation);
        slot = _links[slot].next;
        if (slot == first) break;
    }
    const std::size_t end = _killing.size();
    int killed = 0;
    for (std::size_t k = base; k < end; ++k) {
        const auto [slot, generation] = _killing[k];
        // Killed, or given another target, by a callback of an earlier kill.
        if (!Same(slot, generation) || _links[slot].target != target) continue;
        const Record& r = Rec(slot);
        // A tween inside a sequence belongs to it: only its sequence ends it, as KillAll has it.
        if (r.parent != kNoSlot) continue;
        // A tween whose objects are gone is ended silently and not counted (`target` may even be
        // a new object at the address of a destroyed one).
        if (!TargetAlive(r)) {
            MarkDead(slot);
            continue;
        }
        ++killed;
        Kill(Tween(slot, generation), complete);
    }
    _killing.resize(base);
    return killed;
}

int TweenPool::KillAll(bool complete) {
    int killed = 0;
    const auto count = static_cast<std::uint32_t>(_hot.size());
    for (std::uint32_t slot = 0; slot < count; ++slot) {
        const Record& r = Rec(slot);
        if (!r.alive || r.parent != kNoSlot) continue;
        if (!TargetAlive(r)) {
            MarkDead(slot);
            continue;
        }
        ++killed;
        Kill(Tween(slot, r.generation), complete);
    }
    return killed;
}

bool TweenPool::IsTweening(const Object* target) const {
    const std::uint32_t first = target ? _byTarget.Find(target) : kNoSlot;
    if (first == kNoSlot) return false;
    for (std::uint32_t slot = first;;) {
        if (TargetAlive(Rec(slot))) return true;
        slot = _links[slot].next;
        if (slot == first) return false;
    }
}

void TweenPool::Link(std::uint32_t slot, const Object* target) {
    TargetLink& link = _links[slot];
    link.target = target;
    const std::uint32_t first = _byTarget.Find(target);
    if (first == kNoSlot) {
        link.previous = link.next = slot;
        _byTarget.Set(target, slot);
        return;
    }
    // Last on the ring: kills by target go in the order the targets were set.
    const std::uint32_t last = _links[first].previous;
    link.previous = last;
    link.next = first;
    _links[last].next = slot;
    _links[first].previous = slot;
}

void TweenPool::Unlink(std::uint32_t slot) {
    TargetLink& link = _links[slot];
    if (!link.target) return;
    if (link.next == slot) {
        _byTarget.Erase(link.target);
    } else {
        _links[link.previous].next = link.next;
        _links[link.next].previous = link.previous;
        if (_byTarget.Find(link.target) == slot) _byTarget.Set(link.target, link.next);
    }
    link = TargetLink{};
}

void TweenPool::MarkDead(std::uint32_t slot) {
    Record& r = Rec(slot);
    if (!r.alive) return;
    r.alive = false;
    RefreshFast(slot);  // off the inline paths
    Unlink(slot);
    --_active;
    if (r.parent == kNoSlot) _dirty[static_cast<int>(r.update)] = true;
    if (r.kind == Kind::Sequence)
        for (const SequenceEntry& e : _sequences[r.sequence].entries)
            if (e.slot != kNoSlot && Rec(e.slot).generation == e.generation) MarkDead(e.slot);
}

void TweenPool::Finish(std::uint32_t slot) {
    Record& r = Rec(slot);
    // Dead before the callback runs: a kill from inside it does nothing, and IsTweening no
    // longer counts it. The slot itself waits for the next compaction.
    TweenCallback onComplete = std::move(r.onComplete);
    r.onComplete = nullptr;
    MarkDead(slot);
    if (onComplete) Invoke(onComplete, slot);
}

void TweenPool::Free(std::uint32_t slot) {
    Record& r = Rec(slot);
    assert(!r.alive && "recycling a live tween");
    if (r.kind == Kind::Sequence) {
        SequenceData& s = _sequences[r.sequence];
        for (const SequenceEntry& e : s.entries)
            if (e.slot != kNoSlot && Rec(e.slot).generation == e.generation) Free(e.slot);
        s.entries.clear();
        _freeSequences.push_back(r.sequence);
        r.sequence = kNoSlot;
    }
    r.generation = 0;
    r.target = HandleBase();
    r.onStart = nullptr;
    r.onUpdate = nullptr;
    r.onComplete = nullptr;
    r.driver.Reset();
    if (r.inlined) {
        r.inlineTarget = HandleBase();
        InlineOf(slot).object = nullptr;
        InlineOf(slot).run = nullptr;
        r.inlineWrite = nullptr;
        r.inlined = false;
    }
    _hot[slot].direct = nullptr;
    _free.push_back(slot);
}

void TweenPool::Compact(UpdateType type) {
    const int index = static_cast<int>(type);
    if (_dirty[index]) {
        _dirty[index] = false;
        // The slots freed here may be taken by new tweens: no run may hold them any longer.
        _staleRuns[index] = true;
        auto& list = _running[index];
        std::size_t kept = 0;
        for (const std::uint32_t entry : list) {
            const std::uint32_t slot = entry & kSlotMask;
            if (slot == kMovedAway) continue;
            if (!Rec(slot).alive) {
                Free(slot);
                continue;
            }
            list[kept++] = entry;
        }
        list.resize(kept);
    }
    if (_staleRuns[index]) FindRuns(index);
}

void TweenPool::FindRuns(int index) {
    _staleRuns[index] = false;
    const auto& list = _running[index];
    auto& runs = _runs[index];
    // As much room as the list has: the runs grow only when the list itself has grown.
    if (runs.capacity() < list.capacity()) runs.reserve(list.capacity());
    runs.resize(list.size());
    std::uint32_t length = 0;
    for (std::size_t k = list.size(); k-- > 0;) {
        const bool onPath = (list[k] >> kPathShift) == static_cast<std::uint32_t>(Path::Float);
        const bool followed = length > 0 && list[k + 1] == list[k] + 1;  // the next slot, on the path too
        length = onPath ? (followed ? length + 1 : 1) : 0;
        runs[k] = length;
    }
}

// Named after the tween's target, when it has one.
void TweenPool::Invoke(TweenCallback& callback, std::uint32_t slot) {
    GuardedCall("tween callback", Rec(slot).target.object(), callback);
}

void TweenPool::InvokeKept(std::uint32_t slot, TweenCallback Record::*hook) {
    Record& r = Rec(slot);
    const std::uint32_t generation = r.generation;
    const std::uint32_t sets = r.callbackSets;
    TweenCallback callback = std::move(r.*hook);
    r.*hook = nullptr;
    Invoke(callback, slot);
    if (!Same(slot, generation) || r.callbackSets != sets) return;
    r.*hook = std::move(callback);
    RefreshFast(slot);
}

// --- The clock --------------------------------------------------------------------------------

void TweenPool::Advance(UpdateType type, float seconds) {
    const int index = static_cast<int>(type);
    assert(!_advancing[index] && "tweens advanced from inside their own step");
    if (!(seconds > 0)) seconds = 0;
    _advancing[index] = true;
    // Tweens made by callbacks during this step wait for the next one.
    const std::size_t count = _running[index].size();
    // Held across the inline paths only: the general path may grow these arrays.
    Hot* hot = _hot.data();
    DrivenStep* inlined = _inline.data();
    std::uint32_t* list = _running[index].data();
    const std::uint32_t* runs = _runs[index].data();
    std::size_t runCount = _runs[index].size();
    const std::uint64_t checkedAt = _checkedAt[index];
    const std::uint64_t destroyedAtStart = detail::s_destroyedObjects;
    for (std::size_t i = 0; i < count; ++i) {
        i = StepFloats(list, runs, runCount, i, count, hot, seconds);
        if (detail::s_destroyedObjects == checkedAt) i = StepDriven(list, i, count, inlined, seconds);
        if (i == count) break;
        const std::uint32_t entry = list[i];
        const std::uint32_t slot = entry & kSlotMask;
        if (static_cast<Path>(entry >> kPathShift) == Path::Driven) {
            // Another curve, or objects destroyed since the last look: this tween's object needs
            // one; if it is gone, the general path ends the tween.
            if (i + kFetchAhead < count) {
                const auto ahead = reinterpret_cast<std::uintptr_t>(inlined[list[i + kFetchAhead] & kSlotMask].object);
                __builtin_prefetch(reinterpret_cast<const void*>(ahead + 64), 1);
            }
            DrivenStep& d = inlined[slot];
            const float time = d.time + seconds;
            const float progress = time * d.fastInverse;
            if (progress < 1 && (detail::s_destroyedObjects == checkedAt || Rec(slot).inlineTarget)) [[likely]] {
                d.time = time;
                float eased = progress * (d.curveA + d.curveB * progress);
                if (std::isnan(eased)) {
                    const Record& r = Rec(slot);
                    eased = EaseEvaluate(r.ease, progress, r.overshoot, r.period);
                }
                // Writes run no callbacks and make no tweens.
                Rec(slot).inlineWrite(*d.object, d.values, eased);
                continue;
            }
        }
        // Off the inline paths, or ending.
        StepSlow(slot, type, seconds);
        hot = _hot.data();
        inlined = _inline.data();
        list = _running[index].data();
        runs = _runs[index].data();
        runCount = _runs[index].size();
        // The path the tween is on now, unless a callback moved it to the other list. A new path
        // changes the runs, found again after the step.
        if ((list[i] & kSlotMask) == slot && list[i] != Entry(slot)) {
            list[i] = Entry(slot);
            _staleRuns[index] = true;
        }
    }
    // Nothing destroyed during the step: every object the step saw alive still is.
    if (detail::s_destroyedObjects == destroyedAtStart) _checkedAt[index] = destroyedAtStart;
    _advancing[index] = false;
    Compact(type);
}

bool TweenPool::TargetAlive(const Record& r) const {
    if (r.hasTarget && !r.target) return false;
    if (r.kind == Kind::Driver && r.driver.get() && !r.driver.get()->Alive()) return false;
    return true;
}

void TweenPool::StepSlow(std::uint32_t slot, UpdateType type, float seconds) {
    Record& r = Rec(slot);
    if (!r.alive || r.update != type || r.parent != kNoSlot || r.paused) return;
    if (!TargetAlive(r)) {
        MarkDead(slot);
        return;
    }
    float time = TimeOf(slot) + seconds;
    if (r.loops < 0 && r.duration > 0) {
        // Keep the clock of an endless tween small (float precision), in whole back-and-forth pairs.
        const float pair = 2 * r.duration;
        if (time > pair * 64) {
            const float pairs = std::floor(time / pair);
            time -= pairs * pair;
            r.wrapped += static_cast<double>(pairs) * pair;
        }
    }
    Render(slot, time);
}

void TweenPool::StartTween(std::uint32_t slot) {
    Record& r = Rec(slot);
    r.started = true;
    switch (r.kind) {
        case Kind::DirectFloat: {
            Hot& h = _hot[slot];
            h.start = *h.direct;
            if (r.relative) r.directEnd += h.start;
            h.change = r.directEnd - h.start;
            break;
        }
        case Kind::Driver:
            if (ValueDriver* driver = r.driver.get()) {
                driver->Start(r.relative);
                const InlineForm form = driver->Inline();
                if (form.with.write && form.with.run && form.target) {
                    DrivenStep& d = InlineOf(slot);
                    d.object = form.target;
                    d.run = form.with.run;
                    d.values = form.values;
                    r.inlineWrite = form.with.write;
                    r.inlineTarget = HandleBase(form.target);
                    r.inlined = true;
                }
            }
            break;
        case Kind::Sequence:
            PrepareSequence(slot);
            break;
        case Kind::Empty:
            break;
    }
    RefreshFast(slot);
    if (r.onStart) {
        TweenCallback onStart = std::move(r.onStart);
        r.onStart = nullptr;
        Invoke(onStart, slot);
    }
}

void TweenPool::Render(std::uint32_t slot, float time, bool complete) {
    Record& r = Rec(slot);
    const std::uint32_t generation = r.generation;
    if (!complete) TimeOf(slot) = time;
    if (!r.started) {
        if (time < 0 && !complete) return;  // waiting out the delay
        StartTween(slot);
        if (!Same(slot, generation)) return;
    }
    const float d = r.duration;
    const bool yoyo = r.loopType == LoopType::Yoyo;
    Progress p;
    p.overshootOrAmplitude = r.overshoot;
    p.period = r.period;
    p.duration = d;
    int loop = 0;
    bool done = false;
    if (complete) {
        if (r.loops > 0) {
            time = d * static_cast<float>(r.loops);
        } else {
            // An endless tween completes at the end of a forward pass.
            loop = d > 0 ? static_cast<int>(std::floor(std::max(TimeOf(slot), 0.0f) / d)) : 0;
            if (yoyo && loop % 2 == 1) ++loop;
            p.landing = Landing::End;
            done = true;
        }
        TimeOf(slot) = time;
    }
    if (!done) {
        time = std::max(time, 0.0f);
        if (r.loops > 0 && time >= d * static_cast<float>(r.loops)) {
            done = true;
            loop = r.loops - 1;
            p.landing = yoyo && r.loops % 2 == 0 ? Landing::Start : Landing::End;
        } else if (d <= 0) {
            p.landing = Landing::End;  // an endless loop of nothing sits at its end
        } else {
            // Most tweens are in their first loop: no division, and no quotient rounded up to 1
            // just before the end of a loop.
            float local = time;
            if (time >= d) {
                loop = static_cast<int>(std::floor(time / d));
                local = std::clamp(time - static_cast<float>(loop) * d, 0.0f, d);
            }
            if (yoyo && loop % 2 == 1) local = d - local;
            p.elapsed = local;
            p.linear = local / d;
            p.eased = EaseEvaluate(r.ease, p.linear, p.overshootOrAmplitude, p.period);
        }
    }
    if (p.landing != Landing::None) {
        const bool end = p.landing == Landing::End;
        p.linear = p.eased = end ? 1.0f : 0.0f;
        p.elapsed = end ? d : 0.0f;
    }
    Write(slot, p, loop);
    if (!Same(slot, generation)) return;
    if (r.onUpdate) {
        InvokeKept(slot, &Record::onUpdate);
        if (!Same(slot, generation)) return;
    }
    if (!done) return;
    if (r.parent == kNoSlot || complete) {
        Finish(slot);
    } else if (!r.passDone) {
        r.passDone = true;
        if (r.onComplete) InvokeKept(slot, &Record::onComplete);
    }
}

void TweenPool::Write(std::uint32_t slot, const Progress& p, int loop) {
    Record& r = Rec(slot);
    switch (r.kind) {
        case Kind::DirectFloat: {
            // The float lives in the target: once that is gone (also from inside a callback, or
            // before a looping sequence rewinds a finished part) the tween ends unwritten.
            if (!TargetAlive(r)) {
                MarkDead(slot);
                break;
            }
            const Hot& h = _hot[slot];
            *h.direct = p.landing == Landing::End     ? r.directEnd
                        : p.landing == Landing::Start ? h.start
                                                      : h.start + h.change * p.eased;
            break;
        }
        case Kind::Driver:
            if (!TargetAlive(r)) {
                MarkDead(slot);
                break;
            }
            if (r.driver.get()) r.driver.get()->Apply(p);
            break;
        case Kind::Sequence:
            RenderSequence(slot, loop, p.eased * r.duration);
            break;
        case Kind::Empty:
            break;
    }
}

}  // namespace engine
