#pragma once
// A sample that exercises the pools: once active, it takes one object per frame from the pool
// named after a template, switches it off and gives it back under that name; 100 frames for the
// cotton plant, then 10 for the sheep, then 50 for the iron mine. Each step takes back what the
// step before returned, so one pooled object of each kind remains. Nothing refers to it.

#include "platform/core/engine.h"

namespace Pooling {

class SomePool : public engine::Component {
public:
    engine::Handle<engine::GameObject> CottonPlantTemplate;
    engine::Handle<engine::GameObject> IronMineTemplate;
    engine::Handle<engine::GameObject> SheepTemplate;

protected:
    void Update() override;

private:
    int _step = 0;  // steps done; 160 when finished
};

}  // namespace Pooling
