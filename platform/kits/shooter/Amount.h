// Hit points given or taken: a finite amount of 0 or more, or a clear error
// and nothing changes.
#pragma once

#include <cmath>
#include <string>

#include "platform/engine/Errors.h"

namespace fl::kits {

inline void requireAmount(float amount, const char* what) {
  if (!std::isfinite(amount) || amount < 0)
    throw BadValue(std::string(what) + " takes a finite amount of 0 or more, got " + std::to_string(amount));
}

}  // namespace fl::kits
