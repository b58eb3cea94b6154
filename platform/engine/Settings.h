// Build and run settings (`--setting KEY=VALUE`): text values with typed
// readers. Each reader names its default where it is used, and the README
// lists them all.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace fl {

class Settings {
 public:
  void set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }
  bool has(std::string_view key) const { return values_.find(key) != values_.end(); }
  std::string get(std::string_view key, std::string_view def) const;
  double getNumber(std::string_view key, double def) const;
  bool getBool(std::string_view key, bool def) const;
  const std::map<std::string, std::string, std::less<>>& all() const { return values_; }

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace fl
