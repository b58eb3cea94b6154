// The coin balance is a 32-bit int raised by pickups, kills and rewards. A
// raise that would pass the largest int stops there: a wrap to a negative
// balance would be wiped to 0 by the shop's floor.
#pragma once

#include <cstdint>
#include <limits>

namespace coins {

inline int32_t raise(int32_t balance, int32_t amount) {
  int64_t sum = static_cast<int64_t>(balance) + amount;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

}  // namespace coins
