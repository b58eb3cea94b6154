/*
 * Gives each kind its word and compares two values by type first, then content.
 */
#include "platform/store/Entry.h"

#include <array>
#include <bit>

namespace fl::store {

std::string_view kindName(Kind kind) {
  constexpr std::array<std::string_view, 3> kNames = {"int", "float", "string"};
  return kNames[static_cast<size_t>(kind)];
}

bool sameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    // By bits, -0 (0x80000000) and +0 (0) differ, though `==` calls them equal.
    return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
  }
  return a == b;
}

}  // namespace fl::store
