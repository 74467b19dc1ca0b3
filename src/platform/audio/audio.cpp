/*
 * Tracks what audio sources are playing and how far they have got, by arithmetic on a clock rather
 * than by a step per frame. A source stores the clip seconds played up to a moment and that moment
 * on the audio clock, and its position and end are worked out when asked for. The audio clock is
 * the engine's unscaled time minus the listener's pauses, so one global pause freezes every source
 * without touching it. Changes to pitch or loop must first settle the time already played, as the
 * stored pair is only valid under the settings it was measured with.
 */
#include <cmath>
#include <string>
#include <unordered_map>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {
namespace {

// Clip lengths and the listener's state belong to the running engine.
struct AudioState final : EngineService {
    explicit AudioState(Engine&) {}
    std::unordered_map<std::string, AudioClip> clips;
    bool paused = false;
    float volume = 1;
    double pausedTotal = 0;  // real seconds spent paused in earlier pauses
    double pauseStart = 0;   // real time at which the current pause began
};

AudioState& State() { return Engine::Current().Service<AudioState>(); }

double RealTime() {
    Engine* e = Engine::TryCurrent();
    return e ? e->time().unscaledTime : 0.0;
}

// A finite value clamped to [lo, hi]; empty (with a warning) for NaN.
bool Clamped(float value, float lo, float hi, const char* what, float& out) {
    // NaN fails both comparisons below and would pass through the clamp unchanged. On refusal out
    // keeps its old value, so setters can pass their field directly. Infinities become lo or hi.
    if (std::isnan(value)) {
        Log::Warning(std::string("Audio: refused a ") + what + " that is not a number");
        return false;
    }
    out = value < lo ? lo : value > hi ? hi : value;
    return true;
}

constexpr double kEndTolerance = 1e-4;  // seconds; frame times summed in float fall short by this much

}  // namespace

// --- AudioClip -----------------------------------------------------------------------------

AudioClip::AudioClip(std::string name, float lengthSeconds) : _name(std::move(name)), _length(lengthSeconds) {
    if (!std::isfinite(lengthSeconds) || lengthSeconds < 0) {
        Log::Warning("Audio: clip '" + _name + "' has an invalid length " + std::to_string(lengthSeconds) +
                     "; it is taken as 0 s");
        _length = 0;
    }
}

void AudioClip::Register(const AudioClip& clip) {
    if (!clip) {
        Log::Warning("Audio: refused to register a clip without a name");
        return;
    }
    // A clip registered under a name already present replaces the earlier one.
    State().clips[clip.name()] = clip;
}

std::optional<AudioClip> AudioClip::Find(std::string_view name) {
    auto& clips = State().clips;
    auto it = clips.find(std::string(name));
    if (it == clips.end()) return std::nullopt;
    return it->second;
}

// --- AudioListener -------------------------------------------------------------------------

bool AudioListener::pause() { return State().paused; }

void AudioListener::SetPause(bool paused) {
    AudioState& s = State();
    // A repeated pause must not move pauseStart, or the time since the first one would count as
    // played; a repeated resume would add the same pause twice.
    if (s.paused == paused) return;
    const double now = RealTime();
    if (paused)
        s.pauseStart = now;
    else
        s.pausedTotal += now - s.pauseStart;
    s.paused = paused;
}

float AudioListener::volume() { return State().volume; }

void AudioListener::SetVolume(float volume) { Clamped(volume, 0, 1, "master volume", State().volume); }

// While paused, now cancels out and the clock stands still: with 2 s of earlier pauses and a pause
// begun at 10, time 13 gives 13 - 2 - 3 = 8, and so does any later time.
double AudioListener::AudioTime() {
    const AudioState& s = State();
    const double now = RealTime();
    return now - s.pausedTotal - (s.paused ? now - s.pauseStart : 0.0);
}

// --- AudioSource ---------------------------------------------------------------------------

AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      _clip(other._clip),
      _volume(other._volume),
      _pitch(other._pitch),
      _loop(other._loop),
      _playOnAwake(other._playOnAwake),
      _mute(other._mute) {}

// Clip seconds covered since Play, not wrapped for loops. The pitch's sign is dropped, since
// backwards playback covers the clip just the same: 1 s stored plus 2 s at pitch -1.5 gives 4.
double AudioSource::Played() const {
    switch (_state) {
        case State::Stopped:
            return 0;
        case State::Paused:
            return _played;
        case State::Playing:
            return _played + (AudioListener::AudioTime() - _since) * std::fabs(_pitch);
    }
    return 0;
}

// Nothing moves a source to Stopped when its clip ends; it stays Playing or Paused and this test
// tells that it is over. A 2 s clip counts as over from 1.9999 s.
bool AudioSource::RunOut() const {
    return _state != State::Stopped && !_loop && Played() + kEndTolerance >= _clip.length();
}

// Must run before pitch or loop changes. Played applies the current pitch to the whole stretch
// since _since, so 4 s at pitch 1 would suddenly read as 8 if the pitch became 2. A source that
// has run out is stopped for good, or turning loop on would revive it.
void AudioSource::Rebase() {
    if (RunOut()) {
        Stop();
        return;
    }
    if (_state == State::Playing) {
        _played = Played();
        _since = AudioListener::AudioTime();
    }
}

void AudioSource::SetClip(AudioClip clip) {
    if (clip == _clip) return;
    Stop();
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) { Clamped(volume, 0, 1, "volume", _volume); }

void AudioSource::SetPitch(float pitch) {
    Rebase();
    Clamped(pitch, -3, 3, "pitch", _pitch);
}

// Rebase brings _played up to date for the fmod: 7.5 s into a looping 2 s clip becomes 1.5 s,
// leaving 0.5 s to play at pitch 1.
void AudioSource::SetLoop(bool loop) {
    Rebase();
    // Leaving a loop lets the current pass run to its end rather than ending at once.
    if (_loop && !loop && _state != State::Stopped && _clip.length() > 0)
        _played = std::fmod(_played, static_cast<double>(_clip.length()));
    _loop = loop;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("Audio: cannot play a source that is not active and enabled", &gameObject());
        return;
    }
    if (!_clip) {
        Log::Warning("Audio: cannot play a source without a clip", &gameObject());
        return;
    }
    // Only a paused source with something left resumes. One that is playing, or was paused at its
    // end, starts over from 0.
    if (_state == State::Paused && !RunOut()) {
        UnPause();
        return;
    }
    _state = State::Playing;
    _played = 0;
    _since = AudioListener::AudioTime();
}

void AudioSource::Stop() {
    _state = State::Stopped;
    _played = 0;
}

void AudioSource::Pause() {
    if (!isPlaying()) return;
    // Read before the state changes, because Played leaves out the time since _since once the
    // source is Paused.
    _played = Played();
    _state = State::Paused;
}

void AudioSource::UnPause() {
    if (_state != State::Paused) return;
    _state = State::Playing;
    // A new starting moment keeps the time spent paused out of Played.
    _since = AudioListener::AudioTime();
}

bool AudioSource::isPlaying() const { return _state == State::Playing && !RunOut(); }

// Muting or zero volume does not stop a source; its position moves on unheard.
bool AudioSource::IsAudible() const {
    return isPlaying() && !_mute && _volume > 0 && !AudioListener::pause() && AudioListener::volume() > 0;
}

// Place within the current pass: 4.5 s played of a looping 2 s clip gives 0.5, or 1.5 at negative
// pitch, where a pass starts at the clip's end.
float AudioSource::time() const {
    if (_state == State::Stopped || RunOut()) return 0;
    const double length = _clip.length();
    double place = Played();
    if (length > 0 && place >= length) place = std::fmod(place, length);
    if (_pitch < 0) place = length - place;  // backwards from the end
    return static_cast<float>(place);
}

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip) Play();
}

// The position is dropped, so a source enabled again does not resume where it was.
void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
