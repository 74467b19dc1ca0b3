#include "levels/level_pools.h"

#include "foundation/pooling/pool_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/level/kinds.h"
#include "platform/ui/graphic.h"
#include "production/clothing.h"
#include "shop/cash.h"
#include "shop/customer.h"
#include "sources/cotton.h"
#include "sources/iron.h"
#include "sources/sheep.h"
#include "sources/wool.h"
#include "tutorial/arrow.h"

namespace Levels {
namespace {

// Fills the pool with items of the first of `Items` that the template carries, the type the
// game takes that template's copies as; false when it carries none of them.
template <class... Items>
bool PreSpawnFirst(engine::GameObject& tmpl, const LevelPool& pool) {
    const auto tryType = [&]<class T>(T*) {
        T* item = tmpl.GetComponent<T>();
        if (!item) return false;
        Pooling::PoolManager<T>::PreSpawn(pool.PoolName, item, pool.Amount);
        return true;
    };
    return (tryType(static_cast<Items*>(nullptr)) || ...);
}

}  // namespace

void LevelPools::Start() {
    engine::level::Kinds& kinds = engine::level::Kinds::Of(engine());
    for (std::size_t i = 0; i < PoolList.size(); ++i) {
        const LevelPool& pool = PoolList[i];
        const std::string entry = "LevelPools.PoolList[" + std::to_string(i) + "]";
        if (!kinds.FindTemplate(pool.Template)) {
            engine::Log::Error(entry + ": no template kind \"" + pool.Template + "\"", &gameObject());
            continue;
        }
        if (pool.PoolName.empty()) {
            engine::Log::Error(entry + ": PoolName is empty", &gameObject());
            continue;
        }
        engine::GameObject& tmpl = kinds.SharedTemplate(pool.Template);
        if (!PreSpawnFirst<Wool, Cotton, Iron, Sheep, Clothing, Cash, Customer, Arrow, engine::Image>(tmpl, pool))
            engine::Log::Error(entry + ": the items of kind \"" + pool.Template + "\" are not pooled", &gameObject());
    }
}

void LevelPools::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<LevelPools>("LevelPools").Field("PoolList", &LevelPools::PoolList);
    kinds.Template("LevelPools",
                   "the pools the level fills when it starts: PoolList of {Template (a template kind), PoolName, "
                   "Amount}",
                   [](engine::Engine&, engine::GameObject& root) { root.AddComponent<LevelPools>(); });
}

}  // namespace Levels
