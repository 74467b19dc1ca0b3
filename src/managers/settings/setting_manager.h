#pragma once
// Applies the stored sound and vibration switches: all audio pauses while sound is off, and the
// haptics played through this manager are skipped while vibration is off. (The haptics other
// systems play straight through the haptics package are not gated.)

#include "managers/stores/player_setting_store.h"
#include "platform/core/component.h"
#include "platform/haptics/haptics.h"
#include "platform/level/kinds_fwd.h"

namespace Managers {

class SettingManager : public engine::Component {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    // Pauses all audio output when sound is off, resumes it when on.
    static void SetSoundSetting();

    // Plays that haptic of the haptics package when vibration is on. Takes LightImpact or
    // MediumImpact; other kinds are refused with a warning.
    void VibrateLight(engine::HapticKind type);
    // A transient haptic with intensity 1 and sharpness 1, when vibration is on.
    void VibrateTransient();

    bool isVibrationEnabled() const { return _isVibrationEnabled; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSettingChange(Players::Stores::SettingType type);

    bool _isVibrationEnabled = true;
    engine::Subscription _subscription;
};

}  // namespace Managers
