// What the store asks its backend to write, and when: nothing for a quiet
// frame, crash-safe batches at the end of a frame, durable ones at flush,
// and nothing lost when a write fails.
#include <gtest/gtest.h>

#include "platform/store/Store.h"
#include "tests/platform/store/StoreTestSupport.h"

namespace fl::store {
namespace {

using testing::LogRecorder;
using testing::WriteJournal;
using Changes = std::map<std::string, std::optional<Value>>;

// Member order matters: store is declared last and so destroyed first, while the log and journal
// that its closing write may use still exist.
struct StoreWrites : ::testing::Test {
  std::shared_ptr<WriteJournal> journal = std::make_shared<WriteJournal>();
  LogRecorder log;
  std::unique_ptr<Store> store;

  // Tests call this before touching store, which is null until then. The initial entries play the
  // part of values saved by an earlier run.
  void open(std::vector<Entry> initial = {}) {
    store = std::make_unique<Store>(testing::makeRecordingBackend(journal, std::move(initial)), log.fn());
  }
  // Needs at least one recorded write, since back() on an empty vector is undefined; tests that
  // are unsure assert the size first.
  const WriteJournal::Write& lastWrite() const { return journal->writes.back(); }
};

TEST_F(StoreWrites, LoadedValuesAreReadWithoutWriting) {
  open({{"coins", Kind::Int, 40}, {"name", Kind::String, std::string("ace")}});
  EXPECT_EQ(store->getInt("coins"), 40);
  EXPECT_EQ(store->getString("name"), "ace");
  // Setting a loaded value to what it already is makes no change, so neither the frames nor the
  // flush has anything to write.
  store->setInt("coins", 40);
  store->setString("name", "ace");
  for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(store->endFrame());
  EXPECT_TRUE(store->flush());
  EXPECT_TRUE(journal->writes.empty());
}

TEST_F(StoreWrites, FrameEndWritesCrashSafeAndFlushSealsIt) {
  open({{"old", Kind::Int, 1}});
  store->setInt("coins", 5);
  store->setString("name", "ace");
  store->remove("old");
  ASSERT_TRUE(store->endFrame());
  ASSERT_EQ(journal->writes.size(), 1u);
  EXPECT_EQ(lastWrite().durability, Durability::CrashSafe);
  EXPECT_FALSE(lastWrite().removeAll);
  // All three changes travel in one batch, and the removal of "old" is carried as nullopt rather
  // than left out.
  EXPECT_EQ(lastWrite().changes, (Changes{{"coins", 5}, {"name", std::string("ace")}, {"old", std::nullopt}}));
  EXPECT_EQ(store->pendingChanges(), 0u);

  // Nothing new, but the crash-safe write above must become durable.
  ASSERT_TRUE(store->flush());
  ASSERT_EQ(journal->writes.size(), 2u);
  EXPECT_EQ(lastWrite().durability, Durability::Durable);
  // The batch is empty because the values were already handed over; the call exists only to raise
  // their durability.
  EXPECT_TRUE(lastWrite().changes.empty());

  // Once sealed, neither a flush nor a frame end calls the backend again, so the count stays at 2.
  ASSERT_TRUE(store->flush());
  ASSERT_TRUE(store->endFrame());
  EXPECT_EQ(journal->writes.size(), 2u);
}

TEST_F(StoreWrites, FlushWritesPendingChangesDurably) {
  open();
  store->setFloat("volume", 0.5f);
  ASSERT_TRUE(store->flush());
  ASSERT_EQ(journal->writes.size(), 1u);
  EXPECT_EQ(lastWrite().durability, Durability::Durable);
  EXPECT_EQ(lastWrite().changes, (Changes{{"volume", 0.5f}}));
}

TEST_F(StoreWrites, RemoveAllIsWrittenWithTheSetsThatFollowIt) {
  open({{"a", Kind::Int, 1}, {"b", Kind::Int, 2}});
  store->setInt("a", 3);
  store->removeAll();
  store->setInt("c", 4);
  // The two are the removeAll itself and the set of "c". The earlier set of "a" to 3 is swallowed
  // by the removeAll and must not reach the backend, or "a" would come back.
  EXPECT_EQ(store->pendingChanges(), 2u);
  ASSERT_TRUE(store->endFrame());
  EXPECT_TRUE(lastWrite().removeAll);
  EXPECT_EQ(lastWrite().changes, (Changes{{"c", 4}}));
}

TEST_F(StoreWrites, FailedWritesKeepTheValuesAndAreRetried) {
  open({{"old", Kind::Int, 1}});
  store->setInt("coins", 9);
  store->remove("old");
  // The backend looks at failWith on every write, so a test can break it and mend it while the
  // store is open.
  journal->failWith = "disk full";

  EXPECT_FALSE(store->flush());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].level, LogLevel::Error);
  EXPECT_NE(log.lines[0].text.find("recording backend"), std::string::npos) << log.lines[0].text;
  EXPECT_NE(log.lines[0].text.find("disk full"), std::string::npos) << log.lines[0].text;
  EXPECT_EQ(store->getInt("coins"), 9);
  EXPECT_FALSE(store->has("old"));
  EXPECT_EQ(store->pendingChanges(), 2u);

  // Frames retry each time but report the trouble once.
  for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(store->endFrame());
  // The failed flush logged one line and the three frames together one more, while the attempts
  // add up to 1 + 3 = 4.
  EXPECT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(journal->writes.size(), 4u);

  store->setInt("later", 1);
  journal->failWith.clear();
  ASSERT_TRUE(store->endFrame());
  // The retry merges the change made since with those held back, and success after failures is
  // logged once, as Info.
  EXPECT_EQ(lastWrite().changes, (Changes{{"coins", 9}, {"old", std::nullopt}, {"later", 1}}));
  ASSERT_EQ(log.lines.size(), 3u);
  EXPECT_EQ(log.lines[2].level, LogLevel::Info);
  EXPECT_EQ(store->pendingChanges(), 0u);
}

TEST_F(StoreWrites, FailedSealIsRetriedByTheNextFlush) {
  open();
  store->setInt("coins", 9);
  ASSERT_TRUE(store->endFrame());
  journal->failWith = "I/O error";
  // The values were written at the frame end, so only the empty sealing write fails here. The
  // store must remember that it is still owed, or the next flush would find nothing to do.
  EXPECT_FALSE(store->flush());
  EXPECT_EQ(log.lines.size(), 1u);
  journal->failWith.clear();
  ASSERT_TRUE(store->flush());
  EXPECT_EQ(lastWrite().durability, Durability::Durable);
  EXPECT_TRUE(lastWrite().ok);
}

TEST_F(StoreWrites, ClosingWritesWhatIsPending) {
  open();
  store->setString("name", "ace");
  // Destroying the store triggers the write; the journal can still be read because the fixture
  // shares its ownership.
  store.reset();
  ASSERT_EQ(journal->writes.size(), 1u);
  EXPECT_EQ(lastWrite().changes, (Changes{{"name", std::string("ace")}}));
}

}  // namespace
}  // namespace fl::store
