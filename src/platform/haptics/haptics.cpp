#include "platform/haptics/haptics.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {
namespace {

// What the device was asked to do, for the running engine: the latest requests (a long session
// makes too many to keep them all) in storage made once, and a count of every request by kind.
constexpr std::size_t kKeptEvents = 1024;

struct HapticsRecord final : EngineService {
    explicit HapticsRecord(Engine&) { events.reserve(kKeptEvents); }
    std::vector<HapticEvent> events;
    int counts[static_cast<int>(HapticKind::CancelVibration) + 1] = {};
};

HapticsRecord& Record() { return Engine::Current().Service<HapticsRecord>(); }

void Add(HapticEvent event) {
    const Engine& e = Engine::Current();
    event.time = e.time().unscaledTime;
    event.frame = e.time().frameCount;
    HapticsRecord& record = Record();
    if (record.events.size() == kKeptEvents)  // the older half goes; the storage stays
        record.events.erase(record.events.begin(), record.events.begin() + kKeptEvents / 2);
    record.events.push_back(event);
    ++record.counts[static_cast<int>(event.kind)];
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

const std::vector<HapticEvent>& Haptics::Events() { return Record().events; }

int Haptics::Count(HapticKind kind) { return Record().counts[static_cast<int>(kind)]; }

void Haptics::Clear() {
    HapticsRecord& record = Record();
    record.events.clear();
    std::fill(std::begin(record.counts), std::end(record.counts), 0);
}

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
