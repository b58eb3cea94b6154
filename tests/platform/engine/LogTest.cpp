// The debug log keeps one line per write: control characters in text from
// outside (a path, a feed, an id) are escaped, so no text can forge a line.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace fl {
namespace {

TEST(DebugLog, ControlCharactersAreEscapedSoALineStaysOneLine) {
  struct Case {
    std::string written;
    std::string kept;
  };
  const Case cases[] = {
      {"store: /data\n[error] store: injected line", "store: /data\\n[error] store: injected line"},
      {"a\rb\tc", "a\\rb\\tc"},
      {std::string("nul\0here", 8), "nul\\x00here"},
      {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
      {"del\x7f", "del\\x7f"},
      {"plain text, caf\xc3\xa9 and <color=red>", "plain text, caf\xc3\xa9 and <color=red>"},
  };
  DebugLog log;
  std::vector<std::string> printed;
  log.addSink(LogLevel::Info, [&](const LogLine& l) { printed.push_back(l.text); });
  for (const Case& c : cases) log.error(c.written);
  ASSERT_EQ(printed.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(printed[i], cases[i].kept);
    EXPECT_EQ(log.texts()[i], cases[i].kept);
  }
  EXPECT_EQ(log.count(LogLevel::Error), std::size(cases));
}

TEST(DebugLog, CountsEveryLineOfALevelEvenOnceTheRingHasDroppedIt) {
  DebugLog log(4);
  for (int i = 0; i < 10; ++i) log.error("e");
  log.warning("w");
  EXPECT_EQ(log.since(0).size(), 4u);
  EXPECT_EQ(log.count(LogLevel::Error), 10u);
  EXPECT_EQ(log.count(LogLevel::Warning), 1u);
  EXPECT_EQ(log.count(LogLevel::Info), 0u);
}

}  // namespace
}  // namespace fl
