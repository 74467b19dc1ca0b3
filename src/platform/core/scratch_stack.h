#pragma once
// Working lists lent to a pass that may run inside itself (a hook that switches objects while an
// activation pass runs, a callback that steps what called it): each nesting level borrows a list
// of its own, kept with its capacity once returned, so that a warm pass allocates nothing.
//
//     auto lease = _changedLists.Borrow();
//     std::vector<Handle<GameObject>>& changed = *lease;
//
// A returned list is cleared (handles in it let go of their objects at once). Lists have stable
// addresses: a deeper level borrowing a new list never moves the lists that outer levels hold.

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

template <class T>
class ScratchStack {
public:
    class Lease {
    public:
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() {
            _list.clear();
            --_owner._depth;
        }
        std::vector<T>& operator*() const { return _list; }
        std::vector<T>* operator->() const { return &_list; }

    private:
        friend class ScratchStack;
        Lease(ScratchStack& owner, std::vector<T>& list) : _owner(owner), _list(list) {}
        ScratchStack& _owner;
        std::vector<T>& _list;
    };

    ScratchStack() = default;
    ScratchStack(const ScratchStack&) = delete;
    ScratchStack& operator=(const ScratchStack&) = delete;

    // An empty list, the caller's until the lease goes. Leases go in the reverse order of their
    // borrowing (they are scoped).
    Lease Borrow() {
        if (_depth == _lists.size()) _lists.push_back(std::make_unique<std::vector<T>>());
        return Lease(*this, *_lists[_depth++]);
    }

private:
    std::vector<std::unique_ptr<std::vector<T>>> _lists;
    std::size_t _depth = 0;
};

}  // namespace engine
