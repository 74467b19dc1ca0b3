/*
 * Carries the stored sound and vibration switches over to the audio listener and the haptics
 * calls. Start reads both flags once, and from OnEnable to OnDisable a subscription to the store's
 * change list keeps them current. Sound is pushed to the listener, while vibration is cached in a
 * member that the Vibrate methods test before playing.
 */
#include "managers/settings/setting_manager.h"

#include "platform/audio/audio_listener.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/level/kinds.h"

namespace Managers {

using Players::Stores::PlayerSettingStore;
using Players::Stores::SettingType;

void SettingManager::SetSoundSetting() { engine::AudioListener::SetPause(!PlayerSettingStore::IsSoundEnabled()); }

void SettingManager::Start() {
    _isVibrationEnabled = PlayerSettingStore::IsVibrationEnabled();
    // Only ever pauses: with sound on, the listener is left as it is, whereas SetSoundSetting
    // writes the pause state either way.
    if (!PlayerSettingStore::IsSoundEnabled()) engine::AudioListener::SetPause(true);
}

void SettingManager::OnEnable() {
    // The callback captures this, so it must not outlive the component; OnDisable resets the
    // token.
    _subscription = PlayerSettingStore::OnSettingChange.Subscribe([this](SettingType type) { OnSettingChange(type); });
}

void SettingManager::OnDisable() { _subscription.Reset(); }

// The event names only the flag, so its value is read back from the store, which is written before
// the list is told.
void SettingManager::OnSettingChange(SettingType type) {
    switch (type) {
        case SettingType::IsSoundEnabled:
            SetSoundSetting();
            break;
        case SettingType::IsVibrationEnabled:
            _isVibrationEnabled = PlayerSettingStore::IsVibrationEnabled();
            break;
    }
}

void SettingManager::VibrateLight(engine::HapticKind type) {
    if (!_isVibrationEnabled) return;
    switch (type) {
        case engine::HapticKind::LightImpact:
            engine::Haptics::LightImpact();
            break;
        case engine::HapticKind::MediumImpact:
            engine::Haptics::MediumImpact();
            break;
        default:
            engine::Log::Warning(
                "SettingManager: VibrateLight takes an impact haptic; use VibrateTransient for a "
                "transient one",
                &gameObject());
            break;
    }
}

void SettingManager::VibrateTransient() {
    if (_isVibrationEnabled) engine::Haptics::Transient(1.0f, 1.0f);
}

void SettingManager::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<SettingManager>("SettingManager").Field("_isVibrationEnabled", &SettingManager::_isVibrationEnabled);
}

}  // namespace Managers
