/*
 * Drives one step counter through three templates, with at most one retrieve-and-return per frame.
 */
#include "foundation/pooling/some_pool.h"

#include "foundation/pooling/pool_shortcuts.h"

namespace Pooling {

void SomePool::Update() {
    constexpr int kCotton = 100, kSheep = 10, kIron = 50;
    if (_step >= kCotton + kSheep + kIron) return;
    engine::GameObject* tmpl = _step < kCotton            ? CottonPlantTemplate.get()
                               : _step < kCotton + kSheep ? SheepTemplate.get()
                                                          : IronMineTemplate.get();
    // Counted before the null checks, so a missing template or failed retrieve uses up its step
    // instead of stalling the run.
    ++_step;
    if (!tmpl) return;
    engine::GameObject* item = PoolShortcuts::Retrieve(tmpl, tmpl->name);
    if (!item) return;
    item->SetActive(false);
    PoolShortcuts::Pool(item, tmpl->name);
}

}  // namespace Pooling
