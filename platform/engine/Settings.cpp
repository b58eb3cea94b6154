/*
 * Looks up text settings and converts them when read; a missing key, or text the typed readers
 * cannot parse, gives the caller's default.
 */
#include "platform/engine/Settings.h"

#include <cstdlib>

namespace fl {

std::string Settings::get(std::string_view key, std::string_view def) const {
  auto it = values_.find(key);
  return it == values_.end() ? std::string(def) : it->second;
}

double Settings::getNumber(std::string_view key, double def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  char* end = nullptr;
  double v = std::strtod(it->second.c_str(), &end);
  // The whole text must be a number: "1.5" gives 1.5, while "1.5x" stops at the x and gives def,
  // as does empty text.
  return (end && *end == '\0' && end != it->second.c_str()) ? v : def;
}

bool Settings::getBool(std::string_view key, bool def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const std::string& v = it->second;
  if (v == "1" || v == "true" || v == "yes" || v == "on") return true;
  if (v == "0" || v == "false" || v == "no" || v == "off") return false;
  return def;
}

}  // namespace fl
