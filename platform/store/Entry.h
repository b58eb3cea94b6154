#pragma once
// The values the store holds: 32-bit int, 32-bit float or string under a
// string key.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace fl::store {

// Order matches Value's alternatives, so a Value's index is its Kind.
enum class Kind { Int, Float, String };
using Value = std::variant<int32_t, float, std::string>;

inline Kind kindOf(const Value& v) { return static_cast<Kind>(v.index()); }

// "int", "float" or "string": the kind's word in saved files and driver answers.
std::string_view kindName(Kind kind);

// Floats compare by their bits: a NaN equals the same NaN, -0 differs from +0.
// That is what "unchanged" means for a write and what a reopen must give back.
bool sameValue(const Value& a, const Value& b);

struct Entry {
  std::string key;
  Kind kind;
  Value value;

  friend bool operator==(const Entry& a, const Entry& b) {
    return a.key == b.key && a.kind == b.kind && sameValue(a.value, b.value);
  }
};

}  // namespace fl::store
