#pragma once
// Room kept from load for a list that holds at most `limit` items (a pile, a counter, a stack),
// so that filling it up to its limit in play allocates nothing. A limit set very high in a level
// file keeps room for kRoomKeptAtMost; the list grows beyond that as usual.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Utility {

inline constexpr int kRoomKeptAtMost = 256;

template <class T>
void KeepRoomFor(std::vector<T>& list, int limit) {
    list.reserve(static_cast<std::size_t>(std::clamp(limit, 0, kRoomKeptAtMost)));
}

}  // namespace Utility
