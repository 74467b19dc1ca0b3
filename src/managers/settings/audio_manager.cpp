/*
 * Gives each entry of the sound list an audio source and plays, stops or pauses entries by their
 * SoundEnum name. Awake must run first, because it settles which manager stays and attaches the
 * sources; until then a Sound has nothing to play through and only logs errors. The by-name calls
 * go through GetSound, which reports a missing entry.
 */
#include "managers/settings/audio_manager.h"

#include "managers/keep_first_instance.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/level/kinds.h"

namespace Utility::Audio {

void Sound::SetSource(engine::AudioSource& source) {
    _audioSource = source;
    source.SetClip(SoundClip);
    source.SetVolume(Volume);
    source.SetPitch(Pitch);
    source.SetLoop(Loop);
    source.SetPlayOnAwake(PlayAtStart);
    // Comes last so that the clip, volume, pitch and loop flag are in place before playback
    // begins.
    if (PlayAtStart) Play();
}

void Sound::Play() {
    if (!_audioSource) {
        engine::Log::Error("Can not play sound without setting audio source");
        return;
    }
    _audioSource->Play();
}

void Sound::Stop() {
    if (!_audioSource) {
        engine::Log::Error("Can not stop sound without setting audio source");
        return;
    }
    _audioSource->Stop();
}

void Sound::Pause() {
    if (!_audioSource) {
        engine::Log::Error("Can not play sound without setting audio source");
        return;
    }
    _audioSource->Pause();
}

void AudioManager::Awake() {
    // A duplicate goes before its sources could start a second copy of the music.
    if (!Managers::KeepFirstInstance(Instance, *this)) return;
    // A source holds one clip and one set of settings, so each sound needs its own.
    for (Sound& sound : Sounds) sound.SetSource(gameObject().AddComponent<engine::AudioSource>());
}

// The result points into Sounds, so adding or removing entries can leave it dangling; use it at
// once.
Sound* AudioManager::GetSound(SoundEnum name) {
    for (Sound& sound : Sounds)
        if (sound.Name == name) return &sound;
    engine::Log::Error("Sound Not Exists", &gameObject());
    return nullptr;
}

void AudioManager::Play(SoundEnum name) {
    if (Sound* sound = GetSound(name)) sound->Play();
}

void AudioManager::Stop(SoundEnum name) {
    if (Sound* sound = GetSound(name)) sound->Stop();
}

void AudioManager::Pause(SoundEnum name) {
    if (Sound* sound = GetSound(name)) sound->Pause();
}

void AudioManager::StopAllSoundExceptOne(SoundEnum name) {
    for (Sound& sound : Sounds) {
        if (sound.Name == name) {
            sound.Play();
            return;
        }
        sound.Stop();
    }
}

// The sound list is a list of records, which level files do not set: the template fills it.
void AudioManager::RegisterKind(engine::level::Kinds& kinds) { kinds.Register<AudioManager>("AudioManager"); }

}  // namespace Utility::Audio
