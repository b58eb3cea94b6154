// What goes into the SQLite file comes back exactly after a reopen: every
// kind of key text, the extreme values, removals, and the file's layout.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <limits>

#include "tests/platform/store/StoreTestSupport.h"

namespace fl::store {
namespace {

using testing::LogRecorder;
using testing::openSqliteStore;
using testing::TempDir;
namespace fs = std::filesystem;

struct SqliteRoundTrip : ::testing::Test {
  TempDir dir;
  fs::path file = dir / "fireline.db";
  LogRecorder log;
};

std::vector<std::string> awkwardKeys() {
  using namespace std::string_literals;
  return {""s,
          "coins"s,
          std::string(10000, 'k'),
          "ключ уровня"s,
          "鍵🔑"s,
          "a\0b"s,
          "a\0c"s,
          "a"s,
          "\xff\xfe not UTF-8"s,
          "'; DROP TABLE entries; --"s,
          "  spaced  "s};
}

std::vector<Value> awkwardValues() {
  using namespace std::string_literals;
  auto bits = [](uint32_t b) { return Value(std::bit_cast<float>(b)); };
  return {Value(std::numeric_limits<int32_t>::min()),
          Value(std::numeric_limits<int32_t>::max()),
          Value(int32_t{0}),
          Value(int32_t{-1}),
          Value(std::numeric_limits<float>::quiet_NaN()),
          bits(0x7fa00001u),  // NaN with a payload
          bits(0xffc00000u),  // negative NaN
          bits(0x7f800001u),  // signalling NaN
          Value(std::numeric_limits<float>::infinity()),
          Value(-std::numeric_limits<float>::infinity()),
          Value(-0.0f),
          Value(std::numeric_limits<float>::denorm_min()),
          Value(std::numeric_limits<float>::max()),
          Value(""s),
          Value(std::string(1 << 20, 'x')),
          Value("nul\0inside \xc3\x28 and 123"s),
          Value("42"s)};  // text that looks like a number stays text
}

TEST_F(SqliteRoundTrip, EveryKeyAndValueComesBackExactly) {
  const std::vector<std::string> keys = awkwardKeys();
  const std::vector<Value> values = awkwardValues();
  std::vector<Entry> expected;
  {
    auto store = openSqliteStore(file, log);
    // Every value under its own key, and every awkward key with some value.
    for (size_t i = 0; i < std::max(keys.size(), values.size()); ++i) {
      const std::string key = i < keys.size() ? keys[i] : "value " + std::to_string(i);
      const Value& value = values[i % values.size()];
      std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int32_t>) store->setInt(key, v);
            if constexpr (std::is_same_v<T, float>) store->setFloat(key, v);
            if constexpr (std::is_same_v<T, std::string>) store->setString(key, v);
          },
          value);
      expected.push_back({key, kindOf(value), value});
    }
    ASSERT_TRUE(store->flush());
  }
  std::sort(expected.begin(), expected.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  auto reopened = openSqliteStore(file, log);
  EXPECT_EQ(reopened->entries(), expected);
  EXPECT_TRUE(log.lines.empty());
}

// Each session commits its changes the given way, then closes.
class SqliteRemovals : public SqliteRoundTrip, public ::testing::WithParamInterface<bool> {
 protected:
  void commit(Store& s) { ASSERT_TRUE(GetParam() ? s.flush() : s.endFrame()); }
};

TEST_P(SqliteRemovals, RemoveAndRemoveAllSurviveReopen) {
  {
    auto s = openSqliteStore(file, log);
    s->setInt("a", 1);
    s->setInt("b", 2);
    s->setString("c", "3");
    commit(*s);
  }
  {
    auto s = openSqliteStore(file, log);
    s->remove("b");
    commit(*s);
  }
  {
    auto s = openSqliteStore(file, log);
    EXPECT_EQ(s->entries(), (std::vector<Entry>{{"a", Kind::Int, 1}, {"c", Kind::String, std::string("3")}}));
    s->removeAll();
    s->setFloat("d", 4.0f);
    commit(*s);
  }
  auto s = openSqliteStore(file, log);
  EXPECT_EQ(s->entries(), (std::vector<Entry>{{"d", Kind::Float, 4.0f}}));
  EXPECT_TRUE(log.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(ByCommit, SqliteRemovals, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "flush" : "endFrame"; });

TEST_F(SqliteRoundTrip, CreatesTheFolderAndOneReadableFileOfLayout1) {
  const fs::path nested = dir / "data" / "fireline" / "fireline.db";
  {
    auto s = openSqliteStore(nested, log);
    s->setInt("coins", 42);
    s->setFloat("volume", 1.0f);
    s->setString("name", "ace");
    ASSERT_TRUE(s->flush());
  }
  EXPECT_TRUE(log.lines.empty());
  // Closed cleanly, the WAL is folded back into the file and kept at its
  // working size for the next session: the file alone, copied without it,
  // holds everything.
  EXPECT_EQ(testing::snapshot(nested.parent_path()).size(), 2u);
  EXPECT_GE(fs::file_size(nested.string() + "-wal"), 1000u * 4096u);
  const fs::path alone = dir / "copy" / "fireline.db";
  fs::create_directories(alone.parent_path());
  fs::copy_file(nested, alone);
  EXPECT_EQ(testing::queryFile(alone, "SELECT count(*) FROM entries"), "3");
  EXPECT_EQ(testing::queryFile(nested, "PRAGMA user_version"), "1");
  EXPECT_EQ(testing::queryFile(nested, "SELECT kind || ':' || value FROM entries WHERE key = 'coins'"), "int:42");
  EXPECT_EQ(testing::queryFile(nested, "SELECT kind || ':' || value FROM entries WHERE key = 'volume'"),
            "float:" + std::to_string(std::bit_cast<uint32_t>(1.0f)));
  EXPECT_EQ(testing::queryFile(nested, "SELECT kind || ':' || value FROM entries WHERE key = 'name'"), "string:ace");
}

TEST_F(SqliteRoundTrip, SessionsReuseTheKeptWalWithoutReadingOldFramesAsNew) {
  // Each session appends to the kept WAL until a checkpoint restarts it
  // over older frames (past frame 1,000); the last session must see the
  // latest values and none of the stale pages that lie past them.
  for (int i = 0; i < 450; ++i) {
    auto s = openSqliteStore(file, log);
    if (i == 0) {
      for (int k = 0; k < 100; ++k) s->setString("key " + std::to_string(k), std::string(900, 'a'));
    }
    s->setInt("session", i);
    ASSERT_TRUE(s->flush());
    if (i == 1) s->remove("key 7");
    ASSERT_TRUE(s->endFrame());
  }
  const fs::path wal = file.string() + "-wal";
  const auto walSize = fs::file_size(wal);
  auto s = openSqliteStore(file, log);
  EXPECT_EQ(s->getInt("session"), 449);
  EXPECT_FALSE(s->has("key 7"));
  EXPECT_EQ(s->getString("key 8"), std::string(900, 'a'));
  EXPECT_TRUE(log.lines.empty());
  s.reset();
  EXPECT_EQ(fs::file_size(wal), walSize) << "the WAL keeps one size across sessions";
}

TEST_F(SqliteRoundTrip, AnEmptyFileIsANewStore) {
  testing::writeBytes(file, "");  // e.g. left by a crash right after creating it
  {
    auto s = openSqliteStore(file, log);
    s->setInt("coins", 5);
    ASSERT_TRUE(s->flush());
  }
  EXPECT_EQ(openSqliteStore(file, log)->getInt("coins"), 5);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(SqliteRoundTrip, RowsEditedIntoAnUnknownShapeAreSkippedAndKept) {
  {
    auto s = openSqliteStore(file, log);
    s->setInt("good", 1);
    ASSERT_TRUE(s->flush());
  }
  {  // edited by hand, as with the sqlite3 shell
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO entries VALUES('blob', 'picture', x'00');"
                           "INSERT INTO entries VALUES('text int', 'int', 'seven');"
                           "INSERT INTO entries VALUES('big int', 'int', 4294967296);"
                           "INSERT INTO entries VALUES('neg float', 'float', -1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  {
    auto s = openSqliteStore(file, log);
    EXPECT_EQ(s->entries(), (std::vector<Entry>{{"good", Kind::Int, 1}}));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, LogLevel::Warning);
    EXPECT_NE(log.lines[0].text.find("4 rows"), std::string::npos) << log.lines[0].text;
    s->setInt("good", 2);
    ASSERT_TRUE(s->flush());
  }
  EXPECT_EQ(testing::queryFile(file, "SELECT count(*) FROM entries"), "5");
}

TEST_F(SqliteRoundTrip, ASecondOpenWhileInUseKeepsToMemory) {
  auto first = openSqliteStore(file, log);
  first->setInt("coins", 1);
  ASSERT_TRUE(first->flush());

  auto second = openSqliteStore(file, log);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].level, LogLevel::Error);
  EXPECT_NE(log.lines[0].text.find(file.string()), std::string::npos) << log.lines[0].text;
  EXPECT_NE(log.lines[0].text.find("in use"), std::string::npos) << log.lines[0].text;
  EXPECT_FALSE(second->has("coins"));  // plays from defaults
  second->setInt("coins", 99);
  // Nothing of this session reaches the disk, and flush says so.
  EXPECT_FALSE(second->flush());
  EXPECT_NE(second->unsavedReason().find("in use"), std::string::npos) << second->unsavedReason();
  EXPECT_EQ(log.lines.size(), 1u);

  first->setInt("coins", 2);
  ASSERT_TRUE(first->flush());
  first.reset();
  second.reset();
  EXPECT_EQ(openSqliteStore(file, log)->getInt("coins"), 2);
}

}  // namespace
}  // namespace fl::store
