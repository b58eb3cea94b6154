// Level numbers are 1-based; per-level scene arrays are indexed with the
// number minus 1. The stored "level" can hold anything (a damaged or
// hand-edited store), so the index is checked here, with a message that
// says which level and which array, and computed wide so that no level
// number can overflow it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/Errors.h"

namespace levels {

inline size_t indexOf(int32_t level, size_t count, const char* what) {
  const int64_t index = static_cast<int64_t>(level) - 1;
  if (index < 0 || static_cast<uint64_t>(index) >= count)
    throw fl::IndexOutOfRange("level " + std::to_string(level) + " is outside 1.." + std::to_string(count) + " of " +
                              what);
  return static_cast<size_t>(index);
}

}  // namespace levels
