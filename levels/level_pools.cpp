#include "levels/level_pools.h"

#include <functional>
#include <string>
#include <vector>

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

// Makes the pool's copies as items of the first of `Items` that the template carries (the type the
// game takes that template's copies as), still on, and adds how to switch them off to `pending`;
// false when the template carries none of them.
template <class... Items>
bool MakeCopies(engine::GameObject& tmpl, const LevelPool& pool, std::vector<std::function<void()>>& pending) {
    const auto tryType = [&]<class T>(T*) {
        T* item = tmpl.GetComponent<T>();
        if (!item) return false;
        pending.push_back(
            [spawned = Pooling::PoolManager<T>::MakePreSpawned(pool.PoolName, item, pool.Amount)]() mutable {
                Pooling::PoolManager<T>::SwitchOff(spawned);
            });
        return true;
    };
    return (tryType(static_cast<Items*>(nullptr)) || ...);
}

}  // namespace

void LevelPools::Start() {
    engine::level::Kinds& kinds = engine::level::Kinds::Of(engine());
    // Every pool's copies are on together before any goes off: pools of one item type share what
    // their items register while on (a collider cache), which then has room for all of them.
    std::vector<std::function<void()>> switchOff;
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
        if (!MakeCopies<Wool, Cotton, Iron, Sheep, Clothing, Cash, Customer, Arrow, engine::Image>(tmpl, pool,
                                                                                                   switchOff))
            engine::Log::Error(entry + ": the items of kind \"" + pool.Template + "\" are not pooled", &gameObject());
    }
    for (const auto& off : switchOff) off();
}

void LevelPools::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<LevelPools>("LevelPools").Field("PoolList", &LevelPools::PoolList);
    kinds.Template("LevelPools",
                   "the pools the level fills when it starts: PoolList of {Template (a template kind), PoolName, "
                   "Amount}",
                   [](engine::Engine&, engine::GameObject& root) { root.AddComponent<LevelPools>(); });
}

}  // namespace Levels
