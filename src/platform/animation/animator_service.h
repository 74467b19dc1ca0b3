#pragma once
// Internal: the engine service that evaluates every enabled animator once per frame, after the
// components' per-frame hooks. Animators register themselves when enabled.

#include <cstdint>
#include <vector>

#include "platform/core/engine.h"

namespace engine {

class Animator;

namespace detail {

class AnimatorService final : public EngineService {
public:
    explicit AnimatorService(Engine& engine) : EngineService{FrameStage::PerFrame}, _engine(engine) {}
    void Run(FrameStage stage) override;

    void Add(Animator& animator);
    void Remove(Animator& animator);

private:
    Engine& _engine;
    std::vector<Animator*> _animators;  // a removed entry is nulled while the list is walked
    bool _iterating = false;
    bool _hasGaps = false;
};

}  // namespace detail
}  // namespace engine
