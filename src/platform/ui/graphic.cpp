/*
 * Keeps an image's fill share within 0..1, turning not-a-number into 0.
 */
#include "platform/ui/graphic.h"

#include <cmath>

namespace engine {

void Image::SetFillAmount(float amount) { _fillAmount = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount); }

}  // namespace engine
