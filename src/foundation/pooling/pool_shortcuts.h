#pragma once
// The pooling layer's front, the only part game code calls.
//
//     Wool* wool = PoolShortcuts::Retrieve(woolTemplate, "Wool", position);   // take
//     PoolShortcuts::Pool(this, "Wool", false);                                // give back (on disable)
//
// Taking pops the item given back longest ago under that name, or makes a fresh copy of the
// template (named exactly like it); the item is switched on and placed. Giving back only queues
// the item: callers switch it off, and most items give themselves back when switched off. Pools
// have no capacity; every scene load empties them all.

#include <memory>
#include <string_view>
#include <type_traits>

#include "foundation/pooling/pool_manager.h"

namespace Pooling {

class PoolShortcuts {
public:
    template <class T>
    using Key = std::type_identity_t<PoolKey<T>>;  // a pool name or a Pool object

    // `autoParent` has no effect here; it is taken for symmetry with the takes.
    template <class T>
    static void Pool(T* objectToPool, std::string_view poolName, bool autoParent = false) {
        (void)autoParent;
        PoolManager<T>::PoolObject(poolName, objectToPool);
    }
    template <class T>
    static void Pool(T* objectToPool, const std::shared_ptr<Pooling::Pool<T>>& pool) {
        PoolManager<T>::PoolObject(pool, objectToPool);
    }

    // `objectToGet` is the template copied when the pool has nothing to give. Positions and
    // rotations are world values; see PoolManager::RetrieveObject.
    template <class T>
    static T* Retrieve(T* objectToGet, Key<T> key, bool autoParent = false) {
        return PoolManager<T>::RetrieveObject(key, objectToGet, autoParent);
    }
    template <class T>
    static T* Retrieve(T* objectToGet, Key<T> key, engine::Vector3 position, bool autoParent = false) {
        return PoolManager<T>::RetrieveObject(key, objectToGet, position, autoParent);
    }
    template <class T>
    static T* Retrieve(T* objectToGet, Key<T> key, engine::Vector3 position, engine::Quaternion rotation,
                       bool autoParent = false) {
        return PoolManager<T>::RetrieveObject(key, objectToGet, position, rotation, autoParent);
    }
    template <class T>
    static T* Retrieve(T* objectToGet, Key<T> key, engine::Vector3 position, engine::Quaternion rotation,
                       engine::Transform* parent) {
        return PoolManager<T>::RetrieveObject(key, objectToGet, position, rotation, parent);
    }

    template <class T>
    static engine::GameObject* RetrieveSceneObject(T* objectToGet, Key<T> key, bool autoParent = false) {
        return PoolManager<T>::RetrieveSceneObject(key, objectToGet, autoParent);
    }
    template <class T>
    static engine::GameObject* RetrieveSceneObject(T* objectToGet, Key<T> key, engine::Vector3 position,
                                                   bool autoParent = false) {
        return PoolManager<T>::RetrieveSceneObject(key, objectToGet, position, autoParent);
    }
    template <class T>
    static engine::GameObject* RetrieveSceneObject(T* objectToGet, Key<T> key, engine::Vector3 position,
                                                   engine::Quaternion rotation, bool autoParent = false) {
        return PoolManager<T>::RetrieveSceneObject(key, objectToGet, position, rotation, autoParent);
    }
    template <class T>
    static engine::GameObject* RetrieveSceneObject(T* objectToGet, Key<T> key, engine::Vector3 position,
                                                   engine::Quaternion rotation, engine::Transform* parent) {
        return PoolManager<T>::RetrieveSceneObject(key, objectToGet, position, rotation, parent);
    }

    // `uo` itself when it is a scene object, the scene object carrying it when it is a component;
    // nullptr otherwise and for nullptr.
    static engine::GameObject* SceneObject(const engine::Object* uo) { return detail::SceneObjectOf(uo); }
};

}  // namespace Pooling
