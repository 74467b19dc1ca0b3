#pragma once
// The standard unordered maps and sets allocate a node for every insertion and free it at every
// erasure. SpareNodes keeps the erased nodes of one container aside and builds later insertions
// from them, so that a container whose size moves within a range (the entries of the items in
// play, registered when enabled and removed when disabled) stops allocating once it has been that
// large. It keeps at most as many nodes as the container once held.
//
//     std::unordered_map<std::uint64_t, Handle<Wool>> map;
//     SpareNodes<decltype(map)> spare;
//     spare.TryEmplace(map, id, handle);
//     spare.Erase(map, id);

#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class Container>
class SpareNodes {
    static constexpr bool kMap = requires { typename Container::mapped_type; };

public:
    using Key = typename Container::key_type;
    using Node = typename Container::node_type;

    SpareNodes() = default;
    SpareNodes(const SpareNodes&) = delete;  // nodes are not copied
    SpareNodes& operator=(const SpareNodes&) = delete;
    SpareNodes(SpareNodes&&) noexcept = default;
    SpareNodes& operator=(SpareNodes&&) noexcept = default;

    // As the container's try_emplace (for a set, its insert of `key`): the entry and whether it is new.
    template <class... Value>
    std::pair<typename Container::iterator, bool> TryEmplace(Container& container, const Key& key, Value&&... value) {
        if (_nodes.empty()) {
            if constexpr (kMap)
                return container.try_emplace(key, std::forward<Value>(value)...);
            else
                return container.insert(key);
        }
        if (auto it = container.find(key); it != container.end()) return {it, false};
        Node node = std::move(_nodes.back());
        _nodes.pop_back();
        if constexpr (kMap) {
            node.key() = key;
            node.mapped() = typename Container::mapped_type(std::forward<Value>(value)...);
        } else {
            node.value() = key;
        }
        auto result = container.insert(std::move(node));
        return {result.position, result.inserted};
    }

    // Erases the entry of `key`; true when there was one.
    bool Erase(Container& container, const Key& key) {
        Node node = container.extract(key);
        if (node.empty()) return false;
        Keep(std::move(node));
        return true;
    }

    // Erases the entry at `at`; returns the entry after it.
    typename Container::iterator Erase(Container& container, typename Container::iterator at) {
        auto next = std::next(at);
        Keep(container.extract(at));
        return next;
    }

    // Frees the kept nodes.
    void Release() { _nodes.clear(); }
    // Room to keep `count` nodes, so that keeping them does not grow the list.
    void Reserve(std::size_t count) { _nodes.reserve(count); }

private:
    void Keep(Node node) {
        // The kept node lets go of what it held (a handle keeps its object's record alive).
        if constexpr (kMap) {
            if constexpr (std::is_default_constructible_v<typename Container::mapped_type>)
                node.mapped() = typename Container::mapped_type{};
        }
        _nodes.push_back(std::move(node));
    }

    std::vector<Node> _nodes;
};

}  // namespace engine
