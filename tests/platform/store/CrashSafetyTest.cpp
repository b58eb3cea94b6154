// A process killed with SIGKILL right after it flushed, or only ended a
// frame, leaves every value it wrote readable by the next process.
#include <gtest/gtest.h>

#include <bit>
#include <limits>

#include "tests/platform/store/StoreTestSupport.h"

namespace fl::store {
namespace {

using testing::ChildProcess;
using testing::LogRecorder;
using testing::openSqliteStore;
using testing::TempDir;
namespace fs = std::filesystem;

struct CrashCase {
  const char* name;
  bool flush;      // else only the end of a frame
  bool removeAll;  // else one removal
};

TEST(CrashSafety, KilledProcessLeavesWhatItWrote) {
  const CrashCase cases[] = {
      {"flush", true, false},
      {"frame end", false, false},
      {"flush after removeAll", true, true},
      {"frame end after removeAll", false, true},
  };
  const float nan = std::bit_cast<float>(0x7fa00001u);
  for (const CrashCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir / "fireline.db";
    LogRecorder log;
    {
      auto s = openSqliteStore(file, log);
      s->setInt("kept", 1);
      s->setInt("removed", 2);
      ASSERT_TRUE(s->flush());
    }
    ChildProcess child([&] {
      LogRecorder childLog;
      auto s = openSqliteStore(file, childLog);
      if (c.removeAll) {
        s->removeAll();
      } else {
        s->remove("removed");
      }
      s->setInt("coins", std::numeric_limits<int32_t>::min());
      s->setFloat("odd", nan);
      s->setString("name", std::string("a\0b", 3));
      for (int i = 0; i < 100; ++i) s->setInt("level " + std::to_string(i), i);
      const bool written = c.flush ? s->flush() : s->endFrame();
      s->setInt("after the commit", 1);  // pending only: dies with the process
      s.release();                       // as if killed mid-frame: no closing write
      return written && childLog.lines.empty();
    });
    ASSERT_TRUE(child.waitReady());
    child.killNow();

    auto s = openSqliteStore(file, log);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(s->has("kept"), !c.removeAll);
    EXPECT_FALSE(s->has("removed"));
    EXPECT_EQ(s->getInt("coins"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(std::bit_cast<uint32_t>(s->getFloat("odd")), 0x7fa00001u);
    EXPECT_EQ(s->getString("name"), std::string("a\0b", 3));
    for (int i = 0; i < 100; ++i) EXPECT_EQ(s->getInt("level " + std::to_string(i), -1), i);
    EXPECT_FALSE(s->has("after the commit"));
  }
}

}  // namespace
}  // namespace fl::store
