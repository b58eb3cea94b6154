// The table of run settings: the README shows exactly it, and every default
// it lists is a value its own kind accepts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/cli/SettingsTable.h"

namespace fl::app {
namespace {

TEST(SettingsTable, TheReadmeShowsTheTable) {
  std::ifstream in(std::filesystem::path(FIRELINE_SOURCE_DIR) / "README.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string table = settingsMarkdown();
  EXPECT_NE(text.str().find(table), std::string::npos) << "README.md's settings table should read:\n" << table;
}

TEST(SettingsTable, EveryDefaultIsAcceptedAndKeysAreUnique) {
  for (const SettingInfo& s : knownSettings()) {
    if (s.defaultText != "the local date") {
      EXPECT_EQ(settingRefusal(s.key, s.defaultText), "") << s.key;
    }
    size_t same = 0;
    for (const SettingInfo& t : knownSettings()) same += t.key == s.key;
    EXPECT_EQ(same, 1u) << s.key;
  }
}

}  // namespace
}  // namespace fl::app
