/*
 * Stateless lookups keyed by Ease: a name table indexed by enum value, and a switch choosing a
 * curve's fallback extra parameter.
 */
#include "platform/tween/ease.h"

#include <cstddef>
#include <iterator>

namespace engine {

const char* EaseName(Ease ease) {
    // Entries must stay in the enum's order, since nothing else ties them: OutQuad is 5 and reads
    // the sixth.
    static constexpr const char* kNames[] = {
        "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",   "InCubic",
        "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",
        "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",      "OutBack",
        "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce",
    };
    const auto index = static_cast<std::size_t>(ease);
    // The table ends at index 30, so 31 cast to Ease gives "?".
    return index < std::size(kNames) ? kNames[index] : "?";
}

float DefaultOvershootOrAmplitude(Ease ease) {
    switch (ease) {
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic:
            // The smallest amplitude Elastic curves use, as they raise lower ones to 1.
            return 1.0f;
        default:
            return kDefaultOvershoot;
    }
}

}  // namespace engine
