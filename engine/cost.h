#pragma once
// The type of every cost the engine computes: local fits, cumulative costs, chain distances.

#include <cstdint>
#include <limits>

namespace engine {

using Cost = int64_t;

// A cost as the 32-bit fields of the records hold it: the value itself where it fits, else the
// nearest 32-bit bound (the exact value stays beside it, see ChainsHeader::exactDistance).
inline int32_t saturated32(Cost c) {
    constexpr Cost lo = std::numeric_limits<int32_t>::min(),
                   hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(c < lo ? lo : (c > hi ? hi : c));
}

}  // namespace engine
