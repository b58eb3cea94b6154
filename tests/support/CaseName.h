// Names of parameterised tests made from their case tables, so that a case
// keeps its name from run to run and can be run alone (ctest -R,
// --gtest_filter). gtest takes letters, digits and '_' only.
#pragma once

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

namespace fl::test {

// Letters and digits kept; each run of other characters becomes one '_'
// ('-' before a digit is "minus", so -1 and 1 differ; spaces at either end
// count, so " x" and "x " differ); an empty text is "empty".
inline std::string caseName(std::string_view text) {
  std::string out;
  bool gap = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (std::isalnum(c)) {
      if (gap) out += '_';
      gap = false;
      out += static_cast<char>(c);
    } else if (c == '-' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
      if (gap || !out.empty()) out += '_';
      gap = false;
      out += "minus";
    } else {
      gap = gap || !out.empty() || std::isspace(c);
    }
  }
  if (gap && std::isspace(static_cast<unsigned char>(text.back()))) out += '_';
  return out.empty() ? "empty" : out;
}

// 0.5 -> "0_5", -3 -> "minus3".
inline std::string caseName(double number) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", number);
  return caseName(std::string_view(text));
}

}  // namespace fl::test
