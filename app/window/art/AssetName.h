// Pictures, surfaces and sounds are made in code from the words of their
// asset names ("btn_play", "water2", "gun_sniper"); the words are matched
// without regard to case.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace fl::window {

inline std::string lowerName(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace fl::window
