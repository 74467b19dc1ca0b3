/*
 * Passes a duration straight to the Android vibrator, without consulting the stored vibration
 * switch.
 */
#include "managers/settings/vibration.h"

#include "platform/haptics/haptics.h"

namespace Utility {

void Vibration::Vibrate(std::int64_t milliseconds) { engine::AndroidVibrator::Vibrate(milliseconds); }

}  // namespace Utility
