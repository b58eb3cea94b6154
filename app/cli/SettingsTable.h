// Every run setting the game reads (`--setting KEY=VALUE`): its key, the
// kind of value it takes, its default and what it is for. The command line
// refuses a key that is not here or a value of the wrong kind, and the
// README's settings table is this table (a test keeps the two the same).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fl::app {

enum class SettingKind {
  Address,   // an http or https address
  Text,      // any text
  Number,    // a finite number, 0 or more
  Whole,     // a whole number, 0 or more
  Bool,      // true or false (also 1/0, yes/no, on/off)
  Choice,    // one of the setting's words
};

struct SettingInfo {
  std::string_view key;
  SettingKind kind;
  std::string defaultText;  // as the README shows it
  std::string_view meaning;
  std::string_view words = {};  // a Choice's words, "/" between them
};

const std::vector<SettingInfo>& knownSettings();

// Why KEY=VALUE cannot be taken, as one line; empty when it can. An unknown
// key names the closest known keys.
std::string settingRefusal(std::string_view key, std::string_view value);

// The README's table: a header and one row per setting.
std::string settingsMarkdown();

}  // namespace fl::app
