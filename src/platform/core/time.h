#pragma once
// Game time of the running engine. All durations are seconds.

#include <cstdint>

namespace engine {

struct TimeState {
    float deltaTime = 0;                   // scaled time of this frame; the step time inside physics steps
    float unscaledDeltaTime = 0;           // this frame's real time
    float fixedDeltaTime = 0.02f;          // physics step, in scaled seconds
    float maximumDeltaTime = 1.0f / 3.0f;  // cap on the scaled time that physics steps catch up per frame
    float timeScale = 1;
    double time = 0;       // scaled seconds since the engine started
    double fixedTime = 0;  // scaled seconds of completed physics steps
    double unscaledTime = 0;
    std::int64_t frameCount = 0;  // frames begun so far
    bool inFixedStep = false;
};

// Static view of the running engine's clock.
namespace Time {
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
float timeScale();
void SetTimeScale(float scale);
float time();
std::int64_t frameCount();
}  // namespace Time

}  // namespace engine
