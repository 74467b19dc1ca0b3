#pragma once
// Process-wide counts by a small index (a resource kind, a clothing kind), that start again at
// zero with every engine: the game's own statistics (items harvested, made and sold, money
// credited and paid), kept where the game does the thing counted, for reports and checks.
//
//     static inline Utility::Tally<4> s_sold;   // by Clothing::ClothType
//     s_sold.Add(static_cast<std::size_t>(type));

#include <array>
#include <cassert>
#include <cstddef>

#include "platform/core/engine.h"

namespace Utility {

template <std::size_t N, class Number = long long>
class Tally {
public:
    Tally() {
        engine::RegisterReset([this] { _counts.fill(Number{}); });
    }
    Tally(const Tally&) = delete;
    Tally& operator=(const Tally&) = delete;

    void Add(std::size_t index, Number amount = 1) {
        assert(index < N && "a tally index beyond its size");
        if (index < N) _counts[index] += amount;
    }
    // Zero for an index beyond the size.
    Number operator[](std::size_t index) const { return index < N ? _counts[index] : Number{}; }

private:
    std::array<Number, N> _counts{};
};

}  // namespace Utility
