#pragma once
// A particle effect as the game sees it headless: something that plays for a while where its
// transform is and can be asked whether it is playing. Nothing is simulated or drawn here; a
// front end draws a live effect at transform().position().
//
// All times are seconds of scaled game time.

#include <limits>

#include "platform/core/component.h"

namespace engine {

class ParticleSystem : public Component {
public:
    ParticleSystem() = default;
    // A copy takes the settings; it is not playing, whatever the original was doing.
    ParticleSystem(const ParticleSystem& other);

    // Seconds one pass of emission lasts, above 0 (other values are refused with a warning).
    float duration() const { return _duration; }
    void SetDuration(float seconds);
    // A looping system starts the next pass at once; a non-looping one stops after one pass.
    // Leaving the loop while playing lets the current pass run to its end.
    bool loop() const { return _loop; }
    void SetLoop(bool loop);
    // Starts playing each time the system becomes active and enabled.
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }
    // Seconds the last particles stay visible after emission ends, 0 or more.
    float startLifetime() const { return _startLifetime; }
    void SetStartLifetime(float seconds);

    // Starts a pass from its beginning; nothing when already playing. Active child systems play
    // too unless `withChildren` is false. A system that is not active and enabled does not play,
    // silently.
    void Play(bool withChildren = true);
    // Ends emission; particles already out fade over startLifetime, or vanish with `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    // Removes the particles already out; emission goes on if playing.
    void Clear(bool withChildren = true);

    // Emitting: played, not stopped, and looping or within its one pass.
    bool isPlaying() const;
    bool isStopped() const { return !isPlaying(); }
    // Playing, or particles still visible.
    bool IsAlive() const;
    // Seconds into the current pass; 0 when not playing.
    float time() const;
    // Times playback began since the system was made, so that a new start can be told from a
    // system that simply kept playing.
    int PlayCount() const { return _playCount; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Clock reading at which emission ends (or ended); infinite while a loop plays.
    double EmissionEnd() const;
    void PlaySelf();
    void StopSelf(bool clear);
    void ClearSelf();

    float _duration = 5;
    float _startLifetime = 5;
    bool _loop = true;
    bool _playOnAwake = true;
    bool _playing = false;  // played and not stopped by hand (the pass may have run out)
    double _startTime = 0;
    double _emissionEnd = std::numeric_limits<double>::lowest();  // when not _playing
    double _clearedAt = std::numeric_limits<double>::lowest();    // particles emitted before this are gone
    int _playCount = 0;
};

}  // namespace engine
