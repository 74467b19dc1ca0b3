#pragma once
// One engine-wide seedable source of random numbers; a fresh engine reseeds it, so the same seed
// gives the same run.

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "platform/core/math.h"

namespace engine::Random {

// Reseeds the generator and drops every queued draw.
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

// Test seam: the next whole-number draws (Range(int, int)) and number draws (Range(float, float),
// value(), and through them the vectors and rotations) return these values in order before the
// generator is asked again. A queued value outside the asked range is logged and clamped into it.
// A draw that needs no randomness (Range(5, 5)) takes nothing from the queue.
void QueueIntDraws(std::initializer_list<int> values);
void QueueFloatDraws(std::initializer_list<float> values);
// Queued draws not yet taken, whole numbers and numbers together.
std::size_t QueuedDraws();

}  // namespace engine::Random
