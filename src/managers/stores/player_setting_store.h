#pragma once
// The sound and vibration switches in the engine's key-value store. A flag is on when its stored
// value is 1 (absent counts as 1); the store holds 1 for on and 0 for off.

#include <string_view>

#include "platform/core/engine_scoped.h"
#include "platform/core/subscriber_list.h"

namespace Players::Stores {

// The value's name is its key in the store.
enum class SettingType { IsSoundEnabled = 0, IsVibrationEnabled = 1 };

std::string_view SettingKey(SettingType type);

class PlayerSettingStore {
public:
    // Told after a flag has been stored, with the flag that changed.
    static inline engine::EngineScoped<engine::SubscriberList<SettingType>> OnSettingChange;

    static bool IsSoundEnabled();
    static bool IsVibrationEnabled();
    static void SetSoundEnabled(bool enabled);
    static void SetVibrationEnabled(bool enabled);

private:
    static bool Get(SettingType type);
    static void Set(SettingType type, bool enabled);
};

}  // namespace Players::Stores
