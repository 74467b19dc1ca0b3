#pragma once
// The settings panel: sound and vibration toggles with their icons, and the button that opens
// the publisher SDK's settings window.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/level/kinds_fwd.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

namespace UI {

class SettingsPanelManager : public engine::Component {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    engine::Handle<engine::Button> SettingsButton;
    engine::Handle<engine::Button> soundBtn;
    engine::Handle<engine::Image> soundImage;
    std::string soundEnabledIcon, soundDisabledIcon;  // sprite names
    engine::Handle<engine::Button> vibrationBtn;
    engine::Handle<engine::Image> vibrationImage;
    std::string vibrationEnabledIcon, vibrationDisabledIcon;

    void ToggleSound();
    void ToggleVibration();
    // Each image shows the icon of its flag's current value.
    void SetIcons();
    // The settings window opens on the first click, the third, the fifth and so on.
    void ToggleSettingManager();

    bool settingToggle() const { return _settingToggle; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    bool _settingToggle = false;
    engine::Subscriptions _clicks;
};

}  // namespace UI
