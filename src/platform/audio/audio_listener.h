#pragma once
// The global controls of audio output: pausing every source at once and the master volume.
// Both return to their defaults (not paused, volume 1) with every engine.

namespace engine {

class AudioListener {
public:
    AudioListener() = delete;

    // While paused no source advances: playing sources keep their place and their isPlaying,
    // and go on from there when the pause ends. Sources started while paused wait likewise.
    static bool pause();
    static void SetPause(bool paused);

    // Master volume, 0 to 1; other values are clamped, NaN is refused.
    static float volume();
    static void SetVolume(float volume);

    // Seconds of real time during which audio was not paused since the engine started: the clock
    // every source plays by.
    static double AudioTime();
};

}  // namespace engine
