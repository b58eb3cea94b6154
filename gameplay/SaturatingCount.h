// Counters that the scene or the driver may set to any int: a step up or
// down stops at the ends of the range instead of overflowing.
#pragma once

#include <limits>

namespace counting {

inline int up(int v) { return v < std::numeric_limits<int>::max() ? v + 1 : v; }
inline int down(int v) { return v > std::numeric_limits<int>::min() ? v - 1 : v; }

}  // namespace counting
