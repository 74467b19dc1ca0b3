#pragma once
// The pools a level fills when it starts (kind "LevelPools"): for each entry, `Amount` inactive
// copies of a template kind's shared template, queued under `PoolName`, so that play reuses them
// instead of making copies while it runs. Size each pool to the most of its items that play has
// out of the pool at once (the runner's report lists each pool's peak). A pool's copies come on
// the first frame of the level, after the scene load has emptied the registries.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/level/field_type.h"
#include "platform/level/kinds_fwd.h"

namespace Levels {

struct LevelPool {
    std::string Template;  // a template kind, as a level file's "kind" names it ("Iron", "Tshirt")
    std::string PoolName;  // as the game takes the items ("Iron", "Tshirt", "CoinPool")
    int Amount = 0;        // copies made at the start
};

class LevelPools : public engine::Component {
public:
    static void RegisterKind(engine::level::Kinds& kinds);

    std::vector<LevelPool> PoolList;

protected:
    void Start() override;
};

}  // namespace Levels

template <>
struct engine::level::Record<Levels::LevelPool> {
    static constexpr const char* Name = "LevelPool";
    static void Members(engine::level::RecordMembers<Levels::LevelPool>& r) {
        r.Field("Template", &Levels::LevelPool::Template)
            .Field("PoolName", &Levels::LevelPool::PoolName)
            .Field("Amount", &Levels::LevelPool::Amount, engine::level::Range{0, 10000});
    }
};
