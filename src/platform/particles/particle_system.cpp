/*
 * Keeps a particle effect as a few clock readings: nothing advances per frame, and each question
 * compares the current game time with them. PlaySelf records the start, StopSelf fixes the end of
 * emission and ClearSelf marks the moment before which particles are gone. Play, Stop and Clear
 * apply these to one system or to its children too. A pass that runs out leaves _playing set, so
 * that flag alone does not mean it is emitting.
 */
#include "platform/particles/particle_system.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {
namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();
constexpr double kEndTolerance = 1e-4;  // seconds; frame times summed in float fall short by this much

double Now() {
    Engine* e = Engine::TryCurrent();
    return e ? e->time().time : 0.0;
}

}  // namespace

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      _duration(other._duration),
      _startLifetime(other._startLifetime),
      _loop(other._loop),
      _playOnAwake(other._playOnAwake) {}

void ParticleSystem::SetDuration(float seconds) {
    // The negated test refuses NaN too. The duration must stay above 0, since time() and SetLoop
    // divide by it with fmod.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        Log::Warning("Particles: refused a duration of " + std::to_string(seconds) + " s", &gameObject());
        return;
    }
    _duration = seconds;
}

void ParticleSystem::SetStartLifetime(float seconds) {
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        Log::Warning("Particles: refused a start lifetime of " + std::to_string(seconds) + " s", &gameObject());
        return;
    }
    _startLifetime = seconds;
}

void ParticleSystem::SetLoop(bool loop) {
    if (_loop && !loop && isPlaying()) {
        // Keep the place within the current pass, so that it ends where a single pass would.
        const double elapsed = Now() - _startTime;
        // A duration of 5 started at 10 and taken out of the loop at 22 gets the start 22 -
        // fmod(12, 5) = 20, and so ends at 25.
        _startTime = Now() - std::fmod(elapsed, static_cast<double>(_duration));
    }
    _loop = loop;
}

double ParticleSystem::EmissionEnd() const {
    if (!_playing) return _emissionEnd;
    return _loop ? kForever : _startTime + _duration;
}

bool ParticleSystem::isPlaying() const { return _playing && Now() + kEndTolerance < EmissionEnd(); }

bool ParticleSystem::IsAlive() const {
    if (isPlaying()) return true;
    const double end = EmissionEnd();
    // Emission that ended at 20 with a lifetime of 5 counts as alive until 25, unless cleared at
    // 20 or later.
    return end > _clearedAt && Now() + kEndTolerance < end + _startLifetime;
}

float ParticleSystem::time() const {
    if (!isPlaying()) return 0;
    const double elapsed = Now() - _startTime;
    return static_cast<float>(_loop ? std::fmod(elapsed, static_cast<double>(_duration)) : elapsed);
}

void ParticleSystem::PlaySelf() {
    if (isPlaying()) return;
    _playing = true;
    _startTime = Now();
    ++_playCount;
}

void ParticleSystem::StopSelf(bool clear) {
    if (_playing) {
        // Read before _playing is reset, which EmissionEnd depends on. The minimum keeps a pass
        // that ran out at 15 and is stopped at 18 ending at 15, so its fade does not start over.
        _emissionEnd = std::min(Now(), EmissionEnd());
        _playing = false;
    }
    if (clear) ClearSelf();
}

void ParticleSystem::ClearSelf() { _clearedAt = Now(); }

void ParticleSystem::Play(bool withChildren) {
    // Effects of switched-off objects are asked to play all the time (regrowth, pooled items):
    // nothing happens, and nothing is said.
    if (!isActiveAndEnabled()) return;
    if (!withChildren) {
        PlaySelf();
        return;
    }
    gameObject().ForEachComponentInChildren<ParticleSystem>(false, [](ParticleSystem* p) {
        if (p->isActiveAndEnabled()) p->PlaySelf();
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    if (!withChildren) {
        StopSelf(clear);
        return;
    }
    gameObject().ForEachComponentInChildren<ParticleSystem>(true, [clear](ParticleSystem* p) { p->StopSelf(clear); });
}

void ParticleSystem::Clear(bool withChildren) {
    if (!withChildren) {
        ClearSelf();
        return;
    }
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true)) p->ClearSelf();
}

void ParticleSystem::OnEnable() {
    if (_playOnAwake) PlaySelf();
}

// A switched-off effect is gone at once, particles and all.
void ParticleSystem::OnDisable() { StopSelf(true); }

}  // namespace engine
