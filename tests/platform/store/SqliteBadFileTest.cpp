// Files the store cannot use. A damaged one is moved aside and play starts
// from a fresh file; one that is in use, newer or another program's is left
// exactly as it was and play goes on in memory, each flush answering that
// nothing is saved. Each case logs one error line that names the file.
// (Links and folders in the file's place: StoreHostileTest.cpp.)
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <cctype>

#include "tests/platform/store/StoreTestSupport.h"

namespace fl::store {
namespace {

using testing::LogRecorder;
using testing::openSqliteStore;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;
namespace fs = std::filesystem;

struct SqliteBadFile : ::testing::Test {
  TempDir dir;
  fs::path file = dir / "fireline.db";
  LogRecorder log;

  // A real store file of several pages.
  void writeRealFile() {
    auto s = openSqliteStore(file, log);
    for (int i = 0; i < 200; ++i) s->setString("key " + std::to_string(i), std::string(500, char('a' + i % 26)));
    ASSERT_TRUE(s->flush());
    s.reset();
    // Closed cleanly, the file alone holds everything; its kept WAL would
    // repair the damage the cases below do to the file.
    fs::remove(file.string() + "-wal");
  }

  void runSql(const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << sql;
  }

  void expectOneErrorNaming(const std::string& what) {
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, LogLevel::Error);
    EXPECT_NE(log.lines[0].text.find(file.string()), std::string::npos) << log.lines[0].text;
    EXPECT_NE(log.lines[0].text.find(what), std::string::npos) << log.lines[0].text;
  }
};

// "fireline.db.damaged-YYYYmmddTHHMMSSZ"
bool isMovedName(std::string_view name) {
  constexpr std::string_view prefix = "fireline.db.damaged-";
  constexpr std::string_view shape = "ddddddddTddddddZ";
  if (name.size() != prefix.size() + shape.size() || name.substr(0, prefix.size()) != prefix) return false;
  for (size_t i = 0; i < shape.size(); ++i) {
    const char c = name[prefix.size() + i];
    if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : c != shape[i]) return false;
  }
  return true;
}

struct DamageCase {
  const char* name;
  std::function<void(SqliteBadFile&)> damage;
  bool withWal;  // a -wal file lies beside it and must move too
};

TEST_F(SqliteBadFile, DamagedFilesAreMovedAsideAndPlayStartsFresh) {
  const DamageCase cases[] = {
      {"garbage", [](SqliteBadFile& t) { writeBytes(t.file, std::string(3000, '\x5a') + "not a database"); }, false},
      {"garbage with a WAL",
       [](SqliteBadFile& t) {
         writeBytes(t.file, "SQLite format 2\0 but nothing else");
         writeBytes(t.file.string() + "-wal", std::string(100, '\x01'));
       },
       true},
      {"truncated",
       [](SqliteBadFile& t) {
         t.writeRealFile();
         const std::string bytes = readBytes(t.file);
         writeBytes(t.file, bytes.substr(0, bytes.size() / 2));
       },
       false},
      {"pages overwritten",
       [](SqliteBadFile& t) {
         t.writeRealFile();
         std::string bytes = readBytes(t.file);
         for (size_t i = 4096; i < bytes.size() - 4096; i += 4096) bytes.replace(i, 64, std::string(64, '\xee'));
         writeBytes(t.file, bytes);
       },
       false},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir.path());
    fs::create_directories(dir.path());
    c.damage(*this);
    const std::map<std::string, std::string> before = testing::snapshot(dir.path());
    log.lines.clear();

    auto s = openSqliteStore(file, log);
    expectOneErrorNaming("damaged");
    EXPECT_TRUE(s->entries().empty());
    s->setInt("coins", 3);
    ASSERT_TRUE(s->flush());
    s.reset();

    // The damaged bytes are kept, under the new name, with their WAL.
    std::string moved;
    for (const auto& [name, bytes] : testing::snapshot(dir.path())) {
      if (isMovedName(name)) moved = name;
    }
    ASSERT_FALSE(moved.empty());
    EXPECT_NE(log.lines[0].text.find(moved), std::string::npos) << log.lines[0].text;
    EXPECT_EQ(testing::digest(readBytes(dir / moved)), before.at("fireline.db"));
    if (c.withWal) {
      EXPECT_EQ(testing::digest(readBytes(dir / (moved + "-wal"))), before.at("fireline.db-wal"));
    }

    EXPECT_EQ(openSqliteStore(file, log)->getInt("coins"), 3);
    EXPECT_EQ(log.lines.size(), 1u);
  }
}

struct RefusedCase {
  const char* name;
  std::function<void(SqliteBadFile&)> prepare;
  const char* logged;
};

TEST_F(SqliteBadFile, FilesThatAreNotOursToChangeAreLeftAlone) {
  const RefusedCase cases[] = {
      {"newer layout",
       [](SqliteBadFile& t) {
         t.writeRealFile();
         t.runSql("PRAGMA user_version = 2; CREATE TABLE extra(x);");
       },
       "newer"},
      {"newer layout in WAL",
       [](SqliteBadFile& t) {
         t.runSql("PRAGMA journal_mode = WAL; PRAGMA user_version = 7; CREATE TABLE entries(key, kind, value);");
       },
       "newer"},
      {"another program's database", [](SqliteBadFile& t) { t.runSql("CREATE TABLE scores(name, points);"); },
       "not this game's"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir.path());
    fs::create_directories(dir.path());
    c.prepare(*this);
    const std::map<std::string, std::string> before = testing::snapshot(dir.path());
    log.lines.clear();

    auto s = openSqliteStore(file, log);
    expectOneErrorNaming(c.logged);
    EXPECT_TRUE(s->entries().empty());
    s->setInt("coins", 3);  // play goes on, in memory
    EXPECT_EQ(s->getInt("coins"), 3);
    // Nothing reaches the disk this session, and a flush says so.
    EXPECT_FALSE(s->flush());
    EXPECT_NE(s->unsavedReason(), "");
    EXPECT_EQ(log.lines.size(), 1u);
    s.reset();
    EXPECT_EQ(testing::snapshot(dir.path()), before);
  }
}

TEST_F(SqliteBadFile, AFileLockedByAnotherProcessIsLeftAlone) {
  writeRealFile();
  testing::ChildProcess holder([this] {
    sqlite3* db = nullptr;
    return sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
           sqlite3_exec(db,
                        "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"
                        "UPDATE entries SET value = 'held' WHERE key = 'key 1';",
                        nullptr, nullptr, nullptr) == SQLITE_OK;
  });
  ASSERT_TRUE(holder.waitReady());
  const std::map<std::string, std::string> before = testing::snapshot(dir.path());

  auto s = openSqliteStore(file, log);
  expectOneErrorNaming("in use by another process");
  EXPECT_FALSE(s->has("key 1"));
  s->setInt("coins", 3);
  EXPECT_FALSE(s->flush());
  s.reset();
  EXPECT_EQ(testing::snapshot(dir.path()), before);

  holder.killNow();
  log.lines.clear();
  auto after = openSqliteStore(file, log);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(after->getString("key 1"), std::string(500, 'b'));
  EXPECT_FALSE(after->has("coins"));
}

}  // namespace
}  // namespace fl::store
