#pragma once
// One engine-wide seedable source of random numbers; a fresh engine reseeds it, so the same seed
// gives the same run.

#include <cstdint>

#include "platform/core/math.h"

namespace engine::Random {

void InitState(std::uint32_t seed);
// Whole number in [min, max); min when max <= min.
int Range(int min, int max);
// Number in [min, max], both ends included.
float Range(float min, float max);
// Number in [0, 1].
float value();
Vector3 insideUnitSphere();
Vector2 insideUnitCircle();
Vector3 onUnitSphere();
Quaternion rotation();

}  // namespace engine::Random
