#pragma once
// A first-in-first-out queue of engine objects that never holds the same object twice.
//
// Items are held through handles: an item destroyed while queued stays in the queue and reads as
// empty (nullptr) when it comes out. Membership is by object identity (the instance id), which
// stays valid after the item is gone.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/spare_nodes.h"

namespace Pooling {

template <class T>
class UniqueQueue {
    struct Entry {
        std::uint64_t id = 0;
        engine::Handle<T> item;
    };

public:
    // Front first; yields nullptr for an item destroyed while queued.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;

        Iterator() = default;
        Iterator(const UniqueQueue* queue, std::size_t index) : _queue(queue), _index(index) {}
        T* operator*() const { return _queue->At(_index).item.get(); }
        Iterator& operator++() {
            ++_index;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++_index;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a._index == b._index; }

    private:
        const UniqueQueue* _queue = nullptr;
        std::size_t _index = 0;  // from the front
    };

    // Items queued, destroyed ones included.
    int Count() const { return static_cast<int>(_count); }
    void Clear() {
        _ids.clear();
        _spareIds.Release();
        _ring.clear();
        _front = _count = 0;
    }
    bool Contains(const T* item) const { return item && _ids.contains(item->GetInstanceID()); }

    // Appends `item` unless it is already queued (or empty); true when it was appended.
    bool Enqueue(T* item) {
        if (!item || !_spareIds.TryEmplace(_ids, item->GetInstanceID()).second) return false;
        if (_count == _ring.size()) Grow();
        At(_count) = {item->GetInstanceID(), engine::Handle<T>(item)};
        ++_count;
        return true;
    }

    // The front item, removed; nullptr when it was destroyed while queued. Throws std::out_of_range
    // on an empty queue.
    T* Dequeue() {
        if (_count == 0) throw std::out_of_range("Dequeue on an empty UniqueQueue");
        Entry front = std::move(At(0));
        _front = (_front + 1) % _ring.size();
        --_count;
        _spareIds.Erase(_ids, front.id);
        return front.item.get();
    }

    // The front item, left in place. Throws std::out_of_range on an empty queue.
    T* Peek() const {
        if (_count == 0) throw std::out_of_range("Peek on an empty UniqueQueue");
        return At(0).item.get();
    }

    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, _count); }

private:
    // The entry `index` places behind the front.
    Entry& At(std::size_t index) { return _ring[(_front + index) % _ring.size()]; }
    const Entry& At(std::size_t index) const { return _ring[(_front + index) % _ring.size()]; }

    // Doubles the ring, the front moved to its start; the ids' buckets and the list of kept nodes
    // get room for as many, so that filling the ring and emptying it again allocates nothing more.
    void Grow() {
        std::vector<Entry> larger(std::max<std::size_t>(8, _ring.size() * 2));
        for (std::size_t i = 0; i < _count; ++i) larger[i] = std::move(At(i));
        _ring = std::move(larger);
        _front = 0;
        _ids.reserve(_ring.size());
        _spareIds.Reserve(_ring.size());
    }

    // Ids of the queued items; erased ids' nodes are kept for the next ones, and the ring keeps its
    // size, so that a warm pool queues and hands out items without allocations.
    std::unordered_set<std::uint64_t> _ids;
    engine::SpareNodes<std::unordered_set<std::uint64_t>> _spareIds;
    std::vector<Entry> _ring;  // a circle of entries from _front, _count of them in use
    std::size_t _front = 0;
    std::size_t _count = 0;
};

}  // namespace Pooling
