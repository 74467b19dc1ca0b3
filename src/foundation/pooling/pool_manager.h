#pragma once
// Per item type: the registry of pools by name (`PoolManager<T>`) and the pools themselves
// (`Pool<T>`). Game code goes through PoolShortcuts; these are its workings.
//
// An item type is a scene object (engine::GameObject) or a component type. Everything here exists
// once per item type: a pool named "Cotton" of one type never meets a pool named "Cotton" of
// another. A fresh engine starts with empty registries and pool numbers from 1.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/pooling/pool_instance.h"
#include "foundation/pooling/pool_objects.h"
#include "foundation/pooling/unique_queue.h"
#include "platform/core/engine_scoped.h"
#include "platform/core/log.h"

namespace Pooling {

template <class T>
class PoolManager;

// The inactive items of one name, oldest first.
template <class T>
class Pool {
public:
    using Hook = std::function<void(T*)>;

    UniqueQueue<T> PoolQueue;
    // The template the pool was made for; reads empty once the template has been destroyed.
    engine::Handle<T> Template;
    std::string Name;
    // Serial number among this item type's pools, from 1.
    std::int32_t UniqueId = 0;
    // Run on an item each time it is taken from the queue; may be empty.
    Hook CallOnPull;
    // Run on an item each time it is given back through the registry; may be empty.
    Hook CallOnPush;

    // Each constructor ends by pre-spawning `preSpawnAmount` inactive copies of `obj` (none for 0
    // or less). Without a name the pool is named after its serial number ("1", "2", ...).
    Pool(T* obj, int preSpawnAmount) : Pool(Setup{std::nullopt, obj, nullptr, nullptr, preSpawnAmount}) {}
    Pool(std::string poolName, T* obj, int preSpawnAmount)
        : Pool(Setup{std::move(poolName), obj, nullptr, nullptr, preSpawnAmount}) {}
    Pool(T* obj, Hook callOnPull, Hook callOnPush, int preSpawnAmount)
        : Pool(Setup{std::nullopt, obj, std::move(callOnPull), std::move(callOnPush), preSpawnAmount}) {}
    Pool(std::string poolName, T* obj, Hook callOnPull, Hook callOnPush, int preSpawnAmount)
        : Pool(Setup{std::move(poolName), obj, std::move(callOnPull), std::move(callOnPush), preSpawnAmount}) {}

    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // Adds `spawnAmount` fresh copies of `tmpl`, each switched off, to the queue. Throws
    // std::invalid_argument when there is something to spawn but no template.
    void Spawn(T* tmpl, int spawnAmount) {
        if (spawnAmount <= 0) return;
        RequireTemplate(tmpl);
        for (int i = 0; i < spawnAmount; ++i) Queue(MakeCopy(*tmpl));
    }

private:
    friend class PoolManager<T>;

    struct Setup {
        std::optional<std::string> name;
        T* obj;
        Hook callOnPull, callOnPush;
        int preSpawnAmount;
    };
    explicit Pool(Setup setup);

    void RequireTemplate(const T* tmpl) const {
        if (!tmpl) throw std::invalid_argument("Pooling: pool \"" + Name + "\" has no template to spawn from");
    }
    engine::Handle<T> MakeCopy(T& tmpl) {
        T* copy = detail::CloneItem(tmpl);
        PoolManagerTracker::CountCopy(Name);
        return engine::Handle<T>(copy);
    }
    // Switched off, then queued unless its own switch-off hook destroyed it.
    void Queue(const engine::Handle<T>& copy) {
        if (!copy) return;
        detail::SceneObjectOf(copy.get())->SetActive(false);
        if (copy) PoolQueue.Enqueue(copy.get());
    }

    static inline engine::EngineScoped<std::int32_t> s_instanceCounter;
    bool _madeWithTemplate = false;
    bool _templateLossReported = false;
};

// Lets a pool name or a Pool object serve as the key of a take.
template <class T>
class PoolKey {
public:
    PoolKey(const char* poolName) : _name(poolName) {}
    PoolKey(std::string_view poolName) : _name(poolName) {}
    PoolKey(const std::string& poolName) : _name(poolName) {}
    PoolKey(std::shared_ptr<Pool<T>> pool) : _pool(std::move(pool)) {}

    const std::shared_ptr<Pool<T>>& pool() const { return _pool; }
    std::string_view name() const { return _name; }

private:
    std::string_view _name;  // valid for the call that the key was made for
    std::shared_ptr<Pool<T>> _pool;
};

template <class T>
class PoolManager {
    static_assert(std::is_base_of_v<engine::Object, T>, "pooled items are engine objects");
    static_assert(!std::is_const_v<T>, "pool items by their plain type");

public:
    using PoolPtr = std::shared_ptr<Pool<T>>;

    // Gives an item back: queued in the pool of that name (no duplicate), whose push hook then runs
    // (also when the item was already queued). An unknown name makes a pool with the item as its
    // template. The item is not switched off, moved or reparented.
    static void PoolObject(std::string_view poolName, T* objectToPool) {
        SetUp();
        if (!Accepts(objectToPool, poolName)) return;
        if (PoolPtr pool = FindPool(poolName)) {
            pool->PoolQueue.Enqueue(objectToPool);
            if (pool->CallOnPush) pool->CallOnPush(objectToPool);
            return;
        }
        auto pool = std::make_shared<Pool<T>>(std::string(poolName), objectToPool, 0);
        Registry().emplace(pool->Name, pool);
        pool->PoolQueue.Enqueue(objectToPool);
    }

    // Gives an item back through a Pool object: into the pool registered under its name, or into
    // `pool` itself (registering it) when the name is free.
    static void PoolObject(const PoolPtr& pool, T* objectToPool) {
        SetUp();
        RequirePool(pool);
        if (!Accepts(objectToPool, pool->Name)) return;
        PoolPtr target = FindPool(pool->Name);
        if (!target) {
            Registry().emplace(pool->Name, pool);
            target = pool;
        }
        target->PoolQueue.Enqueue(objectToPool);
        if (target->CallOnPush) target->CallOnPush(objectToPool);
    }

    // The oldest item queued under the name (its pull hook run), or a fresh copy of `objectToGet`
    // when there is none. A miss registers nothing. Items destroyed while queued are skipped. No
    // activation, no placement. Throws std::invalid_argument when a copy is needed and there is
    // no template. A pool whose own template has been destroyed gives nothing (nullptr) when
    // asked for a copy without one, and says so in one error line.
    static T* GetObjectFromPool(std::string_view poolName, T* objectToGet) {
        SetUp();
        PoolPtr pool = FindPool(poolName);
        if (pool)
            if (T* item = TakeFrom(*pool)) return item;
        return CopyOrThrow(pool.get(), objectToGet, poolName);
    }

    // The same from `pool`'s own queue (even when another pool holds its name); `pool` is
    // registered under its name when the name is free.
    static T* GetObjectFromPool(const PoolPtr& pool, T* objectToGet) {
        SetUp();
        RequirePool(pool);
        if (!FindPool(pool->Name)) Registry().emplace(pool->Name, pool);
        if (T* item = TakeFrom(*pool)) return item;
        return CopyOrThrow(pool.get(), objectToGet, pool->Name);
    }

    // Take, switch on, then place; nullptr when there is nothing to take (see GetObjectFromPool).
    // `position` and `rotation` are world values; reparenting keeps the world placement. With autoParent the item goes
    // under "[PoolParent]"; without it a reused item keeps the parent it had when given back. `parent` may be nullptr
    // (the scene root).
    static T* RetrieveObject(const PoolKey<T>& key, T* tmpl, bool autoParent = false) {
        return Take(key, tmpl, {std::nullopt, std::nullopt, autoParent, false, nullptr});
    }
    static T* RetrieveObject(const PoolKey<T>& key, T* tmpl, engine::Vector3 position, bool autoParent = false) {
        return Take(key, tmpl, {position, std::nullopt, autoParent, false, nullptr});
    }
    static T* RetrieveObject(const PoolKey<T>& key, T* tmpl, engine::Vector3 position, engine::Quaternion rotation,
                             bool autoParent = false) {
        return Take(key, tmpl, {position, rotation, autoParent, false, nullptr});
    }
    static T* RetrieveObject(const PoolKey<T>& key, T* tmpl, engine::Vector3 position, engine::Quaternion rotation,
                             engine::Transform* parent) {
        return Take(key, tmpl, {position, rotation, false, true, parent});
    }

    // The same four, answering the item's scene object.
    static engine::GameObject* RetrieveSceneObject(const PoolKey<T>& key, T* tmpl, bool autoParent = false) {
        return detail::SceneObjectOf(RetrieveObject(key, tmpl, autoParent));
    }
    static engine::GameObject* RetrieveSceneObject(const PoolKey<T>& key, T* tmpl, engine::Vector3 position,
                                                   bool autoParent = false) {
        return detail::SceneObjectOf(RetrieveObject(key, tmpl, position, autoParent));
    }
    static engine::GameObject* RetrieveSceneObject(const PoolKey<T>& key, T* tmpl, engine::Vector3 position,
                                                   engine::Quaternion rotation, bool autoParent = false) {
        return detail::SceneObjectOf(RetrieveObject(key, tmpl, position, rotation, autoParent));
    }
    static engine::GameObject* RetrieveSceneObject(const PoolKey<T>& key, T* tmpl, engine::Vector3 position,
                                                   engine::Quaternion rotation, engine::Transform* parent) {
        return detail::SceneObjectOf(RetrieveObject(key, tmpl, position, rotation, parent));
    }

    // A copy of the template with exactly its name; not moved, switched on or reparented. Throws
    // std::invalid_argument for nullptr.
    static T* CreateNewObject(T* objectToCreate) {
        if (!objectToCreate) throw std::invalid_argument("Pooling: no template to copy");
        return detail::CloneItem(*objectToCreate);
    }

    // Copies made ahead of play, still on, and the pool they go to once switched off.
    struct PreSpawned {
        PoolPtr pool;
        std::vector<engine::Handle<T>> copies;
    };

    // Fills the pool of that name ahead of play with `amount` inactive copies of `tmpl`: the pool
    // registered under the name, or a new one (with `tmpl` as its template) registered before the
    // copies are made, so that copies which give themselves back when switched off come to it.
    // Returns the pool. Throws std::invalid_argument when there is something to spawn but no
    // template.
    //
    // Every copy is on before any goes off, so that what items register while they are on
    // (collider caches, the physics lists) has held that many once and keeps the room for play.
    // To have the copies of several pools on together, make each pool's with MakePreSpawned and
    // then switch them all off with SwitchOff.
    static PoolPtr PreSpawn(std::string_view poolName, T* tmpl, int amount) {
        PreSpawned spawned = MakePreSpawned(poolName, tmpl, amount);
        SwitchOff(spawned);
        return spawned.pool;
    }
    static PreSpawned MakePreSpawned(std::string_view poolName, T* tmpl, int amount) {
        SetUp();
        PreSpawned spawned{FindPool(poolName), {}};
        if (!spawned.pool) {
            spawned.pool = std::make_shared<Pool<T>>(std::string(poolName), tmpl, 0);
            Registry().emplace(spawned.pool->Name, spawned.pool);
        }
        if (amount <= 0) return spawned;
        spawned.pool->RequireTemplate(tmpl);
        spawned.copies.reserve(static_cast<std::size_t>(amount));
        for (int i = 0; i < amount; ++i) spawned.copies.push_back(spawned.pool->MakeCopy(*tmpl));
        return spawned;
    }
    // Switches the copies off and queues them in their pool, in the order they were made.
    static void SwitchOff(PreSpawned& spawned) {
        for (const engine::Handle<T>& copy : spawned.copies) spawned.pool->Queue(copy);
        spawned.copies.clear();
    }

    // Forgets every pool of this item type (the map only; no item is touched).
    static void ClearPool() { Registry().clear(); }

    // The pool registered under the name, or nullptr.
    static PoolPtr FindPool(std::string_view poolName) {
        auto& registry = Registry();
        auto it = registry.find(poolName);
        return it == registry.end() ? nullptr : it->second;
    }

private:
    friend class Pool<T>;

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using Dictionary = std::unordered_map<std::string, PoolPtr, NameHash, std::equal_to<>>;

    struct Placement {
        std::optional<engine::Vector3> position;
        std::optional<engine::Quaternion> rotation;
        bool autoParent;
        bool explicitParent;
        engine::Transform* parent;
    };

    static Dictionary& Registry() { return s_poolDictionary; }

    // First use of the item type in this engine: the holder objects, and a place in the tracker's
    // list (once per process).
    static void SetUp() {
        if (s_setUp) return;
        s_setUp = true;
        PoolInstance::Create();
        PoolInstance::CreateParent();
        if (!s_tracked) {
            s_tracked = true;
            PoolManagerTracker::AllPoolManagers.push_back(&PoolManager::ClearPool);
        }
    }

    static bool Accepts(T* item, std::string_view poolName) {
        if (item) return true;
        engine::Log::Error("Pooling: an empty item cannot be given back to \"" + std::string(poolName) + "\"");
        return false;
    }

    static void RequirePool(const PoolPtr& pool) {
        if (!pool) throw std::invalid_argument("Pooling: no pool given");
    }

    static T* TakeFrom(Pool<T>& pool) {
        while (pool.PoolQueue.Count() > 0) {
            T* item = pool.PoolQueue.Dequeue();
            if (detail::IsGoing(item)) continue;  // destroyed by other means while queued
            if (pool.CallOnPull) pool.CallOnPull(item);
            return item;
        }
        return nullptr;
    }

    static T* CopyOrThrow(Pool<T>* pool, T* tmpl, std::string_view poolName) {
        if (tmpl) {
            T* copy = detail::CloneItem(*tmpl);
            PoolManagerTracker::CountCopy(poolName);
            return copy;
        }
        if (pool && pool->_madeWithTemplate && !pool->Template) {
            if (!pool->_templateLossReported)
                engine::Log::Error("Pooling: the template of pool \"" + pool->Name +
                                   "\" has been destroyed; the pool makes no more copies");
            pool->_templateLossReported = true;
            return nullptr;
        }
        throw std::invalid_argument("Pooling: pool \"" + std::string(poolName) +
                                    "\" has nothing to give and no template was passed");
    }

    static T* Take(const PoolKey<T>& key, T* tmpl, const Placement& placement) {
        T* item = key.pool() ? GetObjectFromPool(key.pool(), tmpl) : GetObjectFromPool(key.name(), tmpl);
        if (!item) return nullptr;
        engine::GameObject* go = detail::SceneObjectOf(item);
        engine::Handle<T> kept(item);
        go->SetActive(true);
        if (!kept) return nullptr;  // its own switch-on hook destroyed it
        engine::Transform& t = go->transform();
        if (placement.position) t.SetPosition(*placement.position);
        if (placement.rotation) t.SetRotation(*placement.rotation);
        if (placement.autoParent) {
            PoolInstance::CreateParent();  // the parent may have gone with its scene before the load hook ran
            t.SetParent(&PoolInstance::NonPersistentParent->transform(), true);
        }
        if (placement.explicitParent) t.SetParent(placement.parent, true);
        return item;
    }

    static inline engine::EngineScoped<Dictionary> s_poolDictionary;
    static inline engine::EngineScoped<bool> s_setUp;
    static inline bool s_tracked = false;  // the tracker lists its types for the whole process
};

template <class T>
Pool<T>::Pool(Setup setup) {
    PoolManager<T>::SetUp();
    Template = setup.obj;
    _madeWithTemplate = setup.obj != nullptr;
    UniqueId = ++s_instanceCounter.value();
    Name = setup.name ? std::move(*setup.name) : std::to_string(UniqueId);
    CallOnPull = std::move(setup.callOnPull);
    CallOnPush = std::move(setup.callOnPush);
    Spawn(setup.obj, setup.preSpawnAmount);
}

}  // namespace Pooling
