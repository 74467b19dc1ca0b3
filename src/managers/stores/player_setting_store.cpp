/*
 * Keeps the two switches as integers in the current engine's store and tells subscribers about
 * each write. The public methods only pick the flag; Get and Set do the work.
 */
#include "managers/stores/player_setting_store.h"

#include "platform/core/engine.h"

namespace Players::Stores {

std::string_view SettingKey(SettingType type) {
    // Any value other than IsSoundEnabled maps to the vibration key, so a new SettingType needs
    // its own case here.
    return type == SettingType::IsSoundEnabled ? "IsSoundEnabled" : "IsVibrationEnabled";
}

bool PlayerSettingStore::Get(SettingType type) {
    return engine::Engine::Current().store().GetInt(SettingKey(type), 1) == 1;
}

void PlayerSettingStore::Set(SettingType type, bool enabled) {
    engine::Engine::Current().store().SetInt(SettingKey(type), enabled ? 1 : 0);
    // Told after the store is written, so a callback that reads the flag gets the new value;
    // writing an unchanged value is announced too.
    OnSettingChange.Invoke(type);
}

bool PlayerSettingStore::IsSoundEnabled() { return Get(SettingType::IsSoundEnabled); }
bool PlayerSettingStore::IsVibrationEnabled() { return Get(SettingType::IsVibrationEnabled); }
void PlayerSettingStore::SetSoundEnabled(bool enabled) { Set(SettingType::IsSoundEnabled, enabled); }
void PlayerSettingStore::SetVibrationEnabled(bool enabled) { Set(SettingType::IsVibrationEnabled, enabled); }

}  // namespace Players::Stores
