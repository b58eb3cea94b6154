// Force-included into every file of the browser build (see cmake/Web.cmake).
// The browser toolchain's C++ library predates a few C++20 pieces the game
// uses: std::bit_cast, and std::to_chars / std::from_chars for floating
// point (a float argument would quietly pick the deleted bool overload).
// These stand in for them with the same results: the shortest text that
// reads back as the same value, fixed or scientific, whichever is shorter.
#pragma once

#if defined(__EMSCRIPTEN__) && defined(__cplusplus)

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

namespace fl::compat {

template <class F>
F readBack(const char* text) {
  if constexpr (std::is_same_v<F, float>) return std::strtof(text, nullptr);
  else return std::strtod(text, nullptr);
}

// Shortest round-trip text of a finite or non-finite value, as std::to_chars
// without a format writes it.
template <class F>
std::to_chars_result shortestChars(char* first, char* last, F value) {
  char sci[48];
  if (value != value || value - value != 0) {
    // nan, inf, -inf as std::to_chars spells them.
    std::snprintf(sci, sizeof sci, "%s", value != value ? (std::signbit(value) ? "-nan" : "nan")
                                                         : (value < 0 ? "-inf" : "inf"));
  } else {
    constexpr int kMaxDigits = std::is_same_v<F, float> ? 9 : 17;
    for (int digits = 1; digits <= kMaxDigits; ++digits) {
      std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
      if (readBack<F>(sci) == value) break;
    }
  }
  std::string text = sci;
  if (const auto e = text.find('e'); e != std::string::npos) {
    // d.ddde+XX: the digits and the exponent, to also write it in fixed form.
    std::string mantissa = text.substr(0, e);
    const int exponent = std::atoi(text.c_str() + e + 1);
    const bool negative = mantissa[0] == '-';
    std::string digits;
    for (char c : mantissa)
      if (c >= '0' && c <= '9') digits += c;
    std::string fixed = negative ? "-" : "";
    const int n = static_cast<int>(digits.size());
    if (exponent >= 0) {
      if (exponent + 1 >= n) fixed += digits + std::string(static_cast<size_t>(exponent + 1 - n), '0');
      else fixed += digits.substr(0, static_cast<size_t>(exponent + 1)) + "." + digits.substr(static_cast<size_t>(exponent + 1));
    } else {
      fixed += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    std::string scientific = (negative ? "-" : "") + digits.substr(0, 1) + (n > 1 ? "." + digits.substr(1) : "") + exp;
    text = scientific.size() < fixed.size() ? scientific : fixed;
  }
  if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

template <class F>
std::from_chars_result parseChars(const char* first, const char* last, F& value) {
  // strtod wants a terminated string and accepts more than from_chars does
  // (leading spaces, a plus sign, hex): refuse those first.
  if (first == last || *first == ' ' || *first == '+' || *first == '\t' || *first == '\n')
    return {first, std::errc::invalid_argument};
  std::string text(first, last);
  if (text.find_first_of("xX") != std::string::npos) return {first, std::errc::invalid_argument};
  char* end = nullptr;
  errno = 0;
  const F parsed = std::is_same_v<F, float> ? std::strtof(text.c_str(), &end) : std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = parsed;
  return {stop, std::errc()};
}

}  // namespace fl::compat

namespace std {
inline to_chars_result to_chars(char* first, char* last, float value) { return fl::compat::shortestChars(first, last, value); }
inline to_chars_result to_chars(char* first, char* last, double value) { return fl::compat::shortestChars(first, last, value); }
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return fl::compat::parseChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return fl::compat::parseChars(first, last, value);
}
}  // namespace std

#endif
