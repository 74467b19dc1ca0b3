#include "platform/haptics/haptics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {
namespace {

// What the device was asked to do, for the running engine.
struct HapticsRecord final : EngineService {
    explicit HapticsRecord(Engine&) {}
    std::vector<HapticEvent> events;
};

std::vector<HapticEvent>& Record() { return Engine::Current().Service<HapticsRecord>().events; }

void Add(HapticEvent event) {
    const Engine& e = Engine::Current();
    event.time = e.time().unscaledTime;
    event.frame = e.time().frameCount;
    Record().push_back(event);
}

float Unit(float value, const char* what) {
    if (std::isnan(value)) {
        Log::Warning(std::string("Haptics: a transient ") + what + " that is not a number reads as 0");
        return 0;
    }
    return std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

void Haptics::LightImpact() { Add({HapticKind::LightImpact}); }

void Haptics::MediumImpact() { Add({HapticKind::MediumImpact}); }

void Haptics::Transient(float intensity, float sharpness) {
    HapticEvent event{HapticKind::Transient};
    event.intensity = Unit(intensity, "intensity");
    event.sharpness = Unit(sharpness, "sharpness");
    Add(event);
}

const std::vector<HapticEvent>& Haptics::Events() { return Record(); }

int Haptics::Count(HapticKind kind) {
    return static_cast<int>(
        std::count_if(Record().begin(), Record().end(), [kind](const HapticEvent& e) { return e.kind == kind; }));
}

void Haptics::Clear() { Record().clear(); }

void AndroidVibrator::Vibrate(std::int64_t milliseconds) {
    if (milliseconds <= 0) {
        Log::Warning("Vibrator: refused a vibration of " + std::to_string(milliseconds) + " ms");
        return;
    }
    HapticEvent event{HapticKind::Vibrate};
    event.milliseconds = milliseconds;
    Add(event);
}

void AndroidVibrator::Cancel() { Add({HapticKind::CancelVibration}); }

}  // namespace engine
