/*
 * Connects the panel's buttons to the stored sound and vibration flags and to the publisher's
 * settings window. A click on a toggle writes the opposite flag to the store and then redraws both
 * icons from the store, so the panel keeps no copy of either flag. The settings button has its own
 * open/closed flag, which is not stored.
 */
#include "managers/settings/settings_panel_manager.h"

#include "managers/stores/player_setting_store.h"
#include "platform/level/kinds.h"
#include "platform/sdk/publisher.h"

namespace UI {

using Players::Stores::PlayerSettingStore;

namespace {
// The panel holds the click subscriptions: they end when it goes, before its buttons if need be.
template <class F>
void Bind(const engine::Handle<engine::Button>& button, SettingsPanelManager& panel, F method,
          engine::Subscriptions& clicks) {
    // A button left unassigned is skipped, so a panel may carry only some of the buttons.
    if (!button) return;
    // The lambda keeps a reference to the panel and its own copy of the method pointer.
    clicks.Add(button->AddListener([&panel, method] { (panel.*method)(); }));
}
}  // namespace

void SettingsPanelManager::Awake() {
    Bind(SettingsButton, *this, &SettingsPanelManager::ToggleSettingManager, _clicks);
}

void SettingsPanelManager::Start() {
    Bind(soundBtn, *this, &SettingsPanelManager::ToggleSound, _clicks);
    Bind(vibrationBtn, *this, &SettingsPanelManager::ToggleVibration, _clicks);
}

// The flags may have changed while the panel was disabled, so the icons are refreshed on each
// enable.
void SettingsPanelManager::OnEnable() { SetIcons(); }

void SettingsPanelManager::ToggleSound() {
    PlayerSettingStore::SetSoundEnabled(!PlayerSettingStore::IsSoundEnabled());
    // The panel does not subscribe to the store's changes, so it must redraw by itself after a
    // write.
    SetIcons();
}

void SettingsPanelManager::ToggleVibration() {
    PlayerSettingStore::SetVibrationEnabled(!PlayerSettingStore::IsVibrationEnabled());
    SetIcons();
}

void SettingsPanelManager::SetIcons() {
    // Images are optional like the buttons; an unassigned one is passed over.
    if (soundImage) soundImage->sprite = PlayerSettingStore::IsSoundEnabled() ? soundEnabledIcon : soundDisabledIcon;
    if (vibrationImage)
        vibrationImage->sprite =
            PlayerSettingStore::IsVibrationEnabled() ? vibrationEnabledIcon : vibrationDisabledIcon;
}

void SettingsPanelManager::ToggleSettingManager() {
    // Taken before the flip, because the window is shown only when the flag goes from false to
    // true.
    const bool wasOpen = _settingToggle;
    _settingToggle = !_settingToggle;
    if (!wasOpen) engine::Publisher::ShowSettingsWindow();
}

void SettingsPanelManager::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<SettingsPanelManager>("SettingsPanelManager")
        .Field("SettingsButton", &SettingsPanelManager::SettingsButton)
        .Field("soundBtn", &SettingsPanelManager::soundBtn)
        .Field("soundImage", &SettingsPanelManager::soundImage)
        .Field("soundEnabledIcon", &SettingsPanelManager::soundEnabledIcon)
        .Field("soundDisabledIcon", &SettingsPanelManager::soundDisabledIcon)
        .Field("vibrationBtn", &SettingsPanelManager::vibrationBtn)
        .Field("vibrationImage", &SettingsPanelManager::vibrationImage)
        .Field("vibrationEnabledIcon", &SettingsPanelManager::vibrationEnabledIcon)
        .Field("vibrationDisabledIcon", &SettingsPanelManager::vibrationDisabledIcon);
}

}  // namespace UI
