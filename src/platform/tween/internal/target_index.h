#pragma once
// The tween engine's index from a target object to the first of its tweens (internal): an open
// table keyed by address with linear probing, so that a warm table adds and removes targets
// without touching the heap. It grows to keep at most half of its entries in use.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace engine::tween_detail {

class TargetIndex {
public:
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

    std::uint32_t Find(const void* key) const {
        if (_entries.empty()) return kNone;
        for (std::size_t i = Home(key);; i = Next(i)) {
            if (_entries[i].key == key) return _entries[i].value;
            if (!_entries[i].key) return kNone;
        }
    }

    // Adds `key` or replaces its value.
    void Set(const void* key, std::uint32_t value) {
        if (!_entries.empty()) {
            std::size_t i = Home(key);
            while (_entries[i].key && _entries[i].key != key) i = Next(i);
            if (_entries[i].key) {
                _entries[i].value = value;
                return;
            }
        }
        if (2 * (_count + 1) > _entries.size()) Grow();
        std::size_t i = Home(key);
        while (_entries[i].key) i = Next(i);
        _entries[i] = {key, value};
        ++_count;
    }

    void Erase(const void* key) {
        if (_entries.empty()) return;
        std::size_t hole = Home(key);
        while (_entries[hole].key != key) {
            if (!_entries[hole].key) return;
            hole = Next(hole);
        }
        --_count;
        // Moves back each later entry of the run that its own home allows to fill the hole, so
        // that no search ever stops short of its key.
        for (std::size_t i = Next(hole); _entries[i].key; i = Next(i)) {
            const std::size_t home = Home(_entries[i].key);
            const bool homeInGap = hole <= i ? (hole < home && home <= i) : (hole < home || home <= i);
            if (homeInGap) continue;
            _entries[hole] = _entries[i];
            hole = i;
        }
        _entries[hole] = {};
    }

private:
    struct Entry {
        const void* key = nullptr;
        std::uint32_t value = kNone;
    };

    std::size_t Home(const void* key) const {
        // Fibonacci hashing: the high bits of the product spread addresses that differ only in
        // their low bits.
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> _shift);
    }
    std::size_t Next(std::size_t i) const { return (i + 1) & (_entries.size() - 1); }

    void Grow() {
        std::vector<Entry> old = std::move(_entries);
        const std::size_t size = old.empty() ? 64 : 2 * old.size();
        _entries.assign(size, Entry{});
        _shift = 64 - std::countr_zero(size);
        _count = 0;
        for (const Entry& e : old)
            if (e.key) Set(e.key, e.value);
    }

    std::vector<Entry> _entries;  // a power of two of them, or none
    std::size_t _count = 0;
    int _shift = 64;
};

}  // namespace engine::tween_detail
