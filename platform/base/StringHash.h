// A string hash for maps keyed by std::string that are looked up by
// string_view: with std::equal_to<>, a lookup makes no temporary string.
#pragma once

#include <functional>
#include <string_view>

namespace fl {

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace fl
