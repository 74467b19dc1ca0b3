#pragma once
// The game's sound list. Each Sound gets an audio source of its own on the AudioManager's
// object at creation; the manager and its sources survive scene loads.

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/engine_scoped.h"
#include "platform/core/object.h"
#include "platform/level/kinds_fwd.h"

namespace Utility::Audio {

enum class SoundEnum { MENULOOP = 0, GAMELOOP = 1 };

// One sound of the list (editor data) and the source that plays it.
struct Sound {
    SoundEnum Name = SoundEnum::MENULOOP;
    engine::AudioClip SoundClip;
    float Volume = 0.5f;
    float Pitch = 1.0f;
    bool Loop = false;
    bool PlayAtStart = false;

    // Takes the source and gives it the record's clip, volume, pitch, loop and play-on-creation
    // flags; plays at once when PlayAtStart.
    void SetSource(engine::AudioSource& source);
    // Without a source each of these logs an error and does nothing.
    void Play();
    void Stop();
    void Pause();
    engine::AudioSource* source() const { return _audioSource.get(); }

private:
    engine::Handle<engine::AudioSource> _audioSource;
};

class AudioManager : public engine::Component {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    // The first AudioManager; later ones destroy themselves at creation.
    static inline engine::EngineScoped<engine::Handle<AudioManager>> Instance;

    std::vector<Sound> Sounds;

    // Each finds the sound first; an unknown name logs "Sound Not Exists" and does nothing more.
    void Play(SoundEnum name);
    void Stop(SoundEnum name);
    void Pause(SoundEnum name);
    // The first sound of that name, or null (after the error line).
    Sound* GetSound(SoundEnum name);
    // Walks the list in order, stopping every sound until the one of that name, which plays;
    // the sounds after it are left as they are.
    void StopAllSoundExceptOne(SoundEnum name);

protected:
    void Awake() override;
};

}  // namespace Utility::Audio
