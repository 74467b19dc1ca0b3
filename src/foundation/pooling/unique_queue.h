#pragma once
// A first-in-first-out queue of engine objects that never holds the same object twice.
//
// Items are held through handles: an item destroyed while queued stays in the queue and reads as
// empty (nullptr) when it comes out. Membership is by object identity (the instance id), which
// stays valid after the item is gone.

#include <cstdint>
#include <deque>
#include <iterator>
#include <stdexcept>
#include <unordered_set>

#include "platform/core/object.h"

namespace Pooling {

template <class T>
class UniqueQueue {
    struct Entry {
        std::uint64_t id;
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
        explicit Iterator(typename std::deque<Entry>::const_iterator at) : _at(at) {}
        T* operator*() const { return _at->item.get(); }
        Iterator& operator++() {
            ++_at;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++_at;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a._at == b._at; }

    private:
        typename std::deque<Entry>::const_iterator _at;
    };

    // Items queued, destroyed ones included.
    int Count() const { return static_cast<int>(_hashSet.size()); }
    void Clear() {
        _hashSet.clear();
        _queue.clear();
    }
    bool Contains(const T* item) const { return item && _hashSet.contains(item->GetInstanceID()); }

    // Appends `item` unless it is already queued (or empty); true when it was appended.
    bool Enqueue(T* item) {
        if (!item || !_hashSet.insert(item->GetInstanceID()).second) return false;
        _queue.push_back({item->GetInstanceID(), engine::Handle<T>(item)});
        return true;
    }

    // The front item, removed; nullptr when it was destroyed while queued. Throws std::out_of_range
    // on an empty queue.
    T* Dequeue() {
        if (_queue.empty()) throw std::out_of_range("Dequeue on an empty UniqueQueue");
        Entry front = std::move(_queue.front());
        _queue.pop_front();
        _hashSet.erase(front.id);
        return front.item.get();
    }

    // The front item, left in place. Throws std::out_of_range on an empty queue.
    T* Peek() const {
        if (_queue.empty()) throw std::out_of_range("Peek on an empty UniqueQueue");
        return _queue.front().item.get();
    }

    Iterator begin() const { return Iterator(_queue.cbegin()); }
    Iterator end() const { return Iterator(_queue.cend()); }

private:
    std::unordered_set<std::uint64_t> _hashSet;
    std::deque<Entry> _queue;
};

}  // namespace Pooling
