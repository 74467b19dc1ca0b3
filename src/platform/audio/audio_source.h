#pragma once
// A component that plays one clip. Playback runs on real time (the game's time scale does not
// touch it) and stops by itself when a non-looping clip has run its length divided by the pitch.

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource() = default;
    // A copy takes the settings; it is not playing, whatever the original was doing.
    AudioSource(const AudioSource& other);

    const AudioClip& clip() const { return _clip; }
    // Changing the clip stops playback.
    void SetClip(AudioClip clip);
    // 0 to 1; other values are clamped, NaN is refused.
    float volume() const { return _volume; }
    void SetVolume(float volume);
    // Playback speed, -3 to 3 (negative plays backwards, 0 holds the place); clamped, NaN refused.
    float pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool loop() const { return _loop; }
    void SetLoop(bool loop);
    // Starts the clip each time the source becomes active and enabled.
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }
    // A muted source plays on silently.
    bool mute() const { return _mute; }
    void SetMute(bool mute) { _mute = mute; }

    // From the start of the clip, or from where it was paused. A source that is not active and
    // enabled, or has no clip, does not play (with a warning).
    void Play();
    void Stop();
    // Keeps the place; Play or UnPause goes on from it. Nothing when not playing.
    void Pause();
    void UnPause();

    // Started and neither stopped, paused nor run to its end. The global pause leaves it true.
    bool isPlaying() const;
    bool isPaused() const { return _state == State::Paused; }
    // Playing and heard: not muted, not globally paused, with some volume left.
    bool IsAudible() const;
    // Place in the clip, in seconds from its start (0 when stopped).
    float time() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };

    // Seconds of clip played, at the current audio time.
    double Played() const;
    // Folds the elapsed audio time into the stored place, before a change of pitch or loop.
    void Rebase();
    bool RunOut() const;

    AudioClip _clip;
    float _volume = 1;
    float _pitch = 1;
    bool _loop = false;
    bool _playOnAwake = true;
    bool _mute = false;
    State _state = State::Stopped;
    double _played = 0;  // clip seconds played up to _since
    double _since = 0;   // audio time of the last rebase
};

}  // namespace engine
