#pragma once
// Collider caches: trigger handlers find the component behind a collider in one map access instead
// of a component search. A component registers itself under its trigger collider when enabled and
// removes the entry when disabled:
//
//     void OnEnable() override { CacheDictionaryShortcuts::Cache(this, *_triggerCollider); }
//     void OnDisable() override { CacheDictionaryShortcuts::Throw<Sheep>(*_triggerCollider); }
//     ...
//     if (Sheep* sheep = CacheDictionaryShortcuts::GetCache<Sheep>(other)) ...
//
// There is one map per value type (and per key type, for GenericCacheDictionary): the same collider
// registered as a Sheep and as a Wool is two independent entries. Engine objects are kept by
// handle, so an entry whose object has been destroyed reads as empty and no longer blocks a new
// registration of its key; other values are kept as they are and read as std::optional. A fresh
// engine starts with every map empty. Main thread only.

#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "platform/core/engine_scoped.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/spare_nodes.h"
#include "platform/physics/collider.h"

namespace cache_detail {

template <class T>
concept EngineObject = std::derived_from<T, engine::Object>;
// A value kept as it is (engine objects are kept by handle and passed by pointer).
template <class T>
concept PlainValue = !std::is_pointer_v<T> && !EngineObject<T>;
// A key for GenericCacheDictionary: anything but a collider, which has a dictionary of its own.
template <class K>
concept OtherKey =
    !std::is_convertible_v<const K*, const engine::Collider*> && !std::is_convertible_v<K, const engine::Collider*>;

// How a cache keeps a value of type T and what a lookup gives back.
template <class T>
struct Slot {
    using Stored = T;
    using Param = const T&;
    using Result = std::optional<T>;
    static bool Live(const Stored&) { return true; }
    static Result Read(const Stored& stored) { return stored; }
    static Result Empty() { return std::nullopt; }
};

template <EngineObject T>
struct Slot<T> {
    using Stored = engine::Handle<T>;
    using Param = T*;
    using Result = T*;
    static bool Live(const Stored& stored) { return static_cast<bool>(stored); }
    static Result Read(const Stored& stored) { return stored.get(); }
    static Result Empty() { return nullptr; }
};

// `what` names the entry for a message; it is only called when there is something to say.
template <class TValue, class Map, class Key, class What>
void Add(Map& map, engine::SpareNodes<Map>& spare, const Key& key, typename Slot<TValue>::Param value, What&& what) {
    using S = Slot<TValue>;
    typename S::Stored stored(value);
    if (!S::Live(stored)) {
        engine::Log::Error(what() + ": an empty value cannot be cached");
        return;
    }
    auto [it, added] = spare.TryEmplace(map, key, stored);
    if (added) return;
    if (S::Live(it->second)) throw std::invalid_argument(what() + " is already cached");
    it->second = std::move(stored);  // the entry of a destroyed object gives way
}

template <class TValue, class Map, class Key>
typename Slot<TValue>::Result Find(Map& map, const Key& key) {
    using S = Slot<TValue>;
    auto it = map.find(key);
    return it == map.end() ? S::Empty() : S::Read(it->second);
}

}  // namespace cache_detail

template <class TValue>
class ColliderCacheDictionary {
    using S = cache_detail::Slot<TValue>;

public:
    ColliderCacheDictionary() = delete;

    // Keyed by the collider's instance id, which no later collider reuses: an entry left behind by
    // a destroyed collider is never taken for a new one's.
    static inline engine::EngineScoped<std::unordered_map<std::uint64_t, typename S::Stored>> CacheDictionary;

    // Throws std::invalid_argument when the collider is already cached for this value type.
    static void Cache(const engine::Collider& t, typename S::Param k) {
        cache_detail::Add<TValue>(Map(), s_spare, t.GetInstanceID(), k,
                                  [&t] { return "ColliderCacheDictionary: the collider of \"" + t.Name() + "\""; });
    }
    static void Throw(const engine::Collider& t) { s_spare.Erase(Map(), t.GetInstanceID()); }
    static typename S::Result GetCache(const engine::Collider& t) {
        return cache_detail::Find<TValue>(Map(), t.GetInstanceID());
    }

private:
    using Dictionary = std::unordered_map<std::uint64_t, typename S::Stored>;
    static Dictionary& Map() { return CacheDictionary.value(); }
    // Nodes of erased entries, for the next entries: items come and go without allocations.
    static inline engine::EngineScoped<engine::SpareNodes<Dictionary>> s_spare;
};

template <class TKey, class TValue>
class GenericCacheDictionary {
    using S = cache_detail::Slot<TValue>;
    static_assert(!std::is_base_of_v<engine::HandleBase, TKey>,
                  "a handle changes its hash when its object goes; key by the object's pointer or id");

public:
    GenericCacheDictionary() = delete;

    static inline engine::EngineScoped<std::unordered_map<TKey, typename S::Stored>> CacheDictionary;

    // Throws std::invalid_argument when the key is already cached for this value type.
    static void Cache(const TKey& t, typename S::Param k) {
        cache_detail::Add<TValue>(Map(), s_spare, t, k, [] { return std::string("GenericCacheDictionary: the key"); });
    }
    static void Throw(const TKey& t) { s_spare.Erase(Map(), t); }
    static typename S::Result GetCache(const TKey& t) { return cache_detail::Find<TValue>(Map(), t); }

private:
    using Dictionary = std::unordered_map<TKey, typename S::Stored>;
    static Dictionary& Map() { return CacheDictionary.value(); }
    static inline engine::EngineScoped<engine::SpareNodes<Dictionary>> s_spare;
};

// The front that game code calls: value first, key second. A collider key goes to
// ColliderCacheDictionary, any other key to GenericCacheDictionary; the value type of Throw and
// GetCache is named by the caller (GetCache<Sheep>(collider) gives a Sheep* or nullptr).
class CacheDictionaryShortcuts {
public:
    CacheDictionaryShortcuts() = delete;

    template <cache_detail::EngineObject T>
    static void Cache(T* k, const engine::Collider& key) {
        ColliderCacheDictionary<T>::Cache(key, k);
    }
    template <cache_detail::PlainValue T>
    static void Cache(const T& k, const engine::Collider& key) {
        ColliderCacheDictionary<T>::Cache(key, k);
    }
    template <cache_detail::EngineObject T, cache_detail::OtherKey K>
    static void Cache(T* k, const K& key) {
        GenericCacheDictionary<K, T>::Cache(key, k);
    }
    template <cache_detail::PlainValue T, cache_detail::OtherKey K>
    static void Cache(const T& k, const K& key) {
        GenericCacheDictionary<K, T>::Cache(key, k);
    }

    template <class T>
    static void Throw(const engine::Collider& key) {
        ColliderCacheDictionary<T>::Throw(key);
    }
    template <class T, cache_detail::OtherKey K>
    static void Throw(const K& key) {
        GenericCacheDictionary<K, T>::Throw(key);
    }

    template <class T>
    static auto GetCache(const engine::Collider& key) {
        return ColliderCacheDictionary<T>::GetCache(key);
    }
    template <class T, cache_detail::OtherKey K>
    static auto GetCache(const K& key) {
        return GenericCacheDictionary<K, T>::GetCache(key);
    }
};
