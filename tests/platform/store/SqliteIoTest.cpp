// What the SQLite backend does to the disk, seen through a VFS that counts
// file calls and can fail them: quiet frames do no I/O, frame ends do not
// sync, flushes do, and a failed write loses nothing.
#include <gtest/gtest.h>

#include "tests/platform/store/FaultyVfs.h"
#include "tests/platform/store/StoreTestSupport.h"

namespace fl::store {
namespace {

using testing::FaultyVfs;
using testing::LogRecorder;
using testing::openSqliteStore;
using testing::TempDir;
using testing::VfsCounters;
namespace fs = std::filesystem;

struct SqliteIo : ::testing::Test {
  TempDir dir;
  fs::path file = dir / "fireline.db";
  LogRecorder log;
  FaultyVfs vfs{"fl_store_test_vfs"};
  std::unique_ptr<Store> store = openSqliteStore(file, log, {vfs.name()});

  void setEightInts(int32_t base) {
    for (int i = 0; i < 8; ++i) store->setInt("stat " + std::to_string(i), base + i);
  }
  VfsCounters countDuring(const std::function<void()>& step) {
    vfs.counters = {};
    step();
    return vfs.counters;
  }
};

TEST_F(SqliteIo, FramesWithoutChangesTouchNoFile) {
  setEightInts(0);
  store->setString("name", "ace");
  ASSERT_TRUE(store->flush());
  const VfsCounters quiet = countDuring([&] {
    for (int frame = 0; frame < 10; ++frame) {
      setEightInts(0);  // the values it already holds
      store->setString("name", "ace");
      (void)store->getInt("stat 3");
      ASSERT_TRUE(store->endFrame());
    }
    ASSERT_TRUE(store->flush());
  });
  EXPECT_EQ(quiet.calls, 0);
}

TEST_F(SqliteIo, FrameEndsWriteWithoutSyncAndFlushesSync) {
  for (int32_t round = 1; round <= 5; ++round) {
    SCOPED_TRACE(round);
    const VfsCounters frame = countDuring([&] {
      setEightInts(round);
      ASSERT_TRUE(store->endFrame());
    });
    EXPECT_GT(frame.writes, 0);
    EXPECT_EQ(frame.syncs, 0);
  }

  // No new changes, yet the flush must make the frames' writes durable.
  const VfsCounters seal = countDuring([&] { ASSERT_TRUE(store->flush()); });
  EXPECT_GT(seal.syncs, 0);

  for (int32_t round = 6; round <= 10; ++round) {
    SCOPED_TRACE(round);
    const VfsCounters flush = countDuring([&] {
      setEightInts(round);
      ASSERT_TRUE(store->flush());
    });
    EXPECT_GT(flush.writes, 0);
    EXPECT_GT(flush.syncs, 0);
  }
}

struct FaultCase {
  const char* name;
  int FaultyVfs::*fault;
  int code;
  const char* logged;  // SQLite's words for it
  bool frameEndFails;  // a frame end does not sync, so a sync fault spares it
};

TEST_F(SqliteIo, FailedWritesLoseNothingAndSucceedOnRetry) {
  const FaultCase cases[] = {
      {"disk full", &FaultyVfs::failWritesWith, SQLITE_FULL, "full", true},
      {"write error", &FaultyVfs::failWritesWith, SQLITE_IOERR_WRITE, "I/O error", true},
      {"sync error", &FaultyVfs::failSyncsWith, SQLITE_IOERR_FSYNC, "I/O error", false},
  };
  int32_t round = 0;
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    round += 100;
    store->setInt("gone", 1);
    ASSERT_TRUE(store->flush());
    log.lines.clear();

    setEightInts(round);
    store->remove("gone");
    vfs.*c.fault = c.code;
    EXPECT_FALSE(store->flush());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, LogLevel::Error);
    EXPECT_NE(log.lines[0].text.find(file.string()), std::string::npos) << log.lines[0].text;
    EXPECT_NE(log.lines[0].text.find(c.logged), std::string::npos) << log.lines[0].text;
    EXPECT_EQ(store->pendingChanges(), 9u);
    EXPECT_EQ(store->getInt("stat 7"), round + 7);
    EXPECT_EQ(store->endFrame(), !c.frameEndFails);
    EXPECT_FALSE(store->flush());  // written or not, it is not durable yet

    vfs.*c.fault = SQLITE_OK;
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(store->pendingChanges(), 0u);
  }
  const std::vector<Entry> expected = store->entries();
  store.reset();
  LogRecorder reopenLog;
  EXPECT_EQ(openSqliteStore(file, reopenLog)->entries(), expected);
  EXPECT_TRUE(reopenLog.lines.empty());
  EXPECT_EQ(expected.size(), 8u);
}

}  // namespace
}  // namespace fl::store
