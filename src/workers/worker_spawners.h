#pragma once
// The three hiring points: one per worker kind, each over the worker's field and item types.

#include "platform/level/kinds_fwd.h"
#include "workers/cotton_worker.h"
#include "workers/iron_worker.h"
#include "workers/sheep_worker.h"
#include "workers/worker_spawner.h"

class SheepWorkerSpawner final : public WorkerSpawner<SheepField, Wool> {};
class CottonWorkerSpawner final : public WorkerSpawner<CottonField, Cotton> {};
class IronWorkerSpawner final : public WorkerSpawner<IronField, Iron> {};
