/*
 * Reads a command's JSON arguments and either returns a value that passed its check or throws a
 * CommandError whose text names the command and the key. A typed reader takes its value through
 * required, which refuses a missing key, and ends a failed check in refuse, which does not return.
 * Overloads with a fallback use it only when the key is absent; a present value of the wrong kind,
 * null included, is still refused.
 */
#include <cmath>
#include <limits>

#include "app/cli/Options.h"
#include "app/driver/Command.h"

namespace fl::app {

namespace {

// What was given, for an error line: scalars as written (long ones cut),
// containers by kind, so no message grows with the input.
std::string given(const Json& j) {
  if (j.is_array()) return "an array";
  if (j.is_object()) return "an object";
  // The replace handler turns invalid UTF-8 into a replacement character, where the default
  // handler would throw while the refusal is being built. A text of 41 bytes becomes 37 plus three
  // dots, 40 in all.
  std::string s = j.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

// Leaves out untouched when it returns false. A float counts when it has no fraction, so 5.0 gives
// 5 and 5.5 is refused. The 9e15 limit lies just under 2^53 (about 9.007e15), where doubles still
// hold each whole number exactly.
bool wholeValue(const Json& j, long long& out) {
  if (j.is_number_integer() && !j.is_number_unsigned()) {
    out = j.get<long long>();
    return true;
  }
  if (j.is_number_unsigned()) {
    uint64_t u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<long long>::max())) return false;
    out = static_cast<long long>(u);
    return true;
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9e15) return false;
    out = static_cast<long long>(d);
    return true;
  }
  return false;
}

}  // namespace

Json okAnswer() { return Json{{"ok", true}}; }

const Json* CommandArgs::find(std::string_view key) const {
  auto it = object_.find(key);
  return it == object_.end() ? nullptr : &*it;
}

// The reference points into the command's own object and lasts no longer than that object.
const Json& CommandArgs::required(std::string_view key) const {
  const Json* j = find(key);
  if (!j) throw CommandError(std::string(command_) + ": missing argument \"" + std::string(key) + "\"");
  return *j;
}

void CommandArgs::refuse(std::string_view key, std::string_view expected) const {
  const Json* j = find(key);
  throw CommandError(std::string(command_) + ": \"" + std::string(key) + "\" must be " + std::string(expected) +
                     (j ? ", got " + given(*j) : std::string()));
}

std::string CommandArgs::text(std::string_view key) const {
  const Json& j = required(key);
  if (!j.is_string()) refuse(key, "a string");
  return j.get<std::string>();
}

std::string CommandArgs::text(std::string_view key, std::string_view fallback) const {
  return has(key) ? text(key) : std::string(fallback);
}

bool CommandArgs::flag(std::string_view key) const {
  const Json& j = required(key);
  if (!j.is_boolean()) refuse(key, "true or false");
  return j.get<bool>();
}

long long CommandArgs::wholeNumber(std::string_view key, long long min, long long max) const {
  const Json& j = required(key);
  long long n = 0;
  if (!wholeValue(j, n) || n < min || n > max)
    refuse(key, "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
  return n;
}

long long CommandArgs::wholeNumber(std::string_view key, long long min, long long max, long long fallback) const {
  return has(key) ? wholeNumber(key, min, max) : fallback;
}

double CommandArgs::seconds(std::string_view key) const {
  const Json& j = required(key);
  // -1 marks a value that is no number, so the one range check below refuses it too.
  double s = j.is_number() ? j.get<double>() : -1;
  if (!std::isfinite(s) || s < 0 || s > kMaxSeconds) refuse(key, "a finite number of seconds from 0 to 86400");
  return s;
}

double CommandArgs::seconds(std::string_view key, double fallback) const {
  return has(key) ? seconds(key) : fallback;
}

double CommandArgs::finiteNumber(std::string_view key) const {
  const Json& j = required(key);
  if (!j.is_number() || !std::isfinite(j.get<double>())) refuse(key, "a finite number");
  return j.get<double>();
}

std::vector<float> CommandArgs::numbers(std::string_view key, size_t n) const {
  const Json& j = required(key);
  const std::string expected = "an array of " + std::to_string(n) + " finite numbers";
  if (!j.is_array() || j.size() != n) refuse(key, expected);
  std::vector<float> out;
  for (const Json& e : j) {
    double d = e.is_number() ? e.get<double>() : std::numeric_limits<double>::quiet_NaN();
    // The limit is checked as a double because converting a value beyond float's range would be
    // undefined.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) refuse(key, expected);
    out.push_back(static_cast<float>(d));
  }
  return out;
}

std::optional<int> CommandArgs::index() const {
  if (!has("index")) return std::nullopt;
  return static_cast<int>(wholeNumber("index", 0, std::numeric_limits<int>::max()));
}

}  // namespace fl::app
