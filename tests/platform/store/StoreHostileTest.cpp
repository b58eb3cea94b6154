// The store under conditions a player's device (or a hostile neighbour) can
// create: its file or folder deleted while the game runs, symbolic links in
// place of its files, a folder where the file belongs, and long paths. In
// every case the values set survive to the next run or the store says why it
// cannot keep them, and nothing outside the data folder changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>

#include "tests/platform/store/StoreTestSupport.h"

namespace fl::store {
namespace {

using testing::LogRecorder;
using testing::openSqliteStore;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;
namespace fs = std::filesystem;

// Every file below dir, with its bytes' digest; links listed as links.
std::map<std::string, std::string> tree(const fs::path& dir) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path rel = fs::relative(it->path(), dir);
    if (it->is_symlink()) out[rel.string()] = "link to " + fs::read_symlink(it->path()).string();
    else if (it->is_regular_file()) out[rel.string()] = testing::digest(readBytes(it->path()));
    else out[rel.string()] = "<folder>";
  }
  return out;
}

size_t errorLines(const LogRecorder& log) {
  size_t n = 0;
  for (const auto& l : log.lines) n += l.level == LogLevel::Error;
  return n;
}

struct Hostile : ::testing::Test {
  TempDir root;
  fs::path data = root / "data";
  fs::path file = data / "fireline.db";
  fs::path outside = root / "outside";
  LogRecorder log;

  Hostile() {
    fs::create_directories(data);
    fs::create_directories(outside);
  }

  // A real store outside the data folder, holding "coins" = 7.
  fs::path outsideStore() {
    const fs::path target = outside / "other.db";
    LogRecorder quiet;
    auto s = openSqliteStore(target, quiet);
    s->setInt("coins", 7);
    EXPECT_TRUE(s->flush());
    return target;
  }
};

// While the game runs: after every value has been flushed once, something
// takes the file away; the game goes on setting and flushing.
struct Deletion {
  const char* name;
  std::function<void(Hostile&)> remove;
};

TEST_F(Hostile, ADeletedFileOrFolderIsMadeAgainWithEveryValueHeld) {
  const Deletion cases[] = {
      {"the file", [](Hostile& t) { fs::remove(t.file); }},
      {"the file and its WAL", [](Hostile& t) {
         fs::remove(t.file);
         fs::remove(t.file.string() + "-wal");
       }},
      {"the whole data folder", [](Hostile& t) { fs::remove_all(t.data); }},
  };
  for (const Deletion& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data);
    log.lines.clear();
    auto s = openSqliteStore(file, log);
    for (int i = 0; i < 20; ++i) s->setInt("key" + std::to_string(i), i);
    ASSERT_TRUE(s->flush());
    c.remove(*this);

    s->setInt("after", 1);
    EXPECT_TRUE(s->flush());
    ASSERT_EQ(errorLines(log), 1u);
    EXPECT_NE(log.lines.back().text.find("was deleted while the game ran"), std::string::npos) << log.lines.back().text;
    EXPECT_NE(log.lines.back().text.find(file.string()), std::string::npos);
    s->setInt("later", 2);
    EXPECT_TRUE(s->endFrame());  // a crash-safe frame write reaches the new file too
    s.reset();
    EXPECT_EQ(errorLines(log), 1u);

    auto again = openSqliteStore(file, log);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(again->getInt("key" + std::to_string(i), -1), i);
    EXPECT_EQ(again->getInt("after"), 1);
    EXPECT_EQ(again->getInt("later"), 2);
    EXPECT_EQ(errorLines(log), 1u);
  }
}

TEST_F(Hostile, AFileDeletedBetweenFramesIsNoticedByTheNextFrameWrite) {
  auto s = openSqliteStore(file, log);
  s->setInt("coins", 3);
  ASSERT_TRUE(s->endFrame());
  fs::remove_all(data);
  s->setInt("coins", 4);
  EXPECT_TRUE(s->endFrame());
  EXPECT_EQ(errorLines(log), 1u);
  s.reset();
  EXPECT_EQ(openSqliteStore(file, log)->getInt("coins"), 4);
}

// What stands at the store's name (or a companion's) when the game starts.
struct InPlace {
  const char* name;
  std::function<void(Hostile&)> place;
  const char* logged;
};

TEST_F(Hostile, LinksAndFoldersAreMovedAsideAndNeverFollowed) {
  const InPlace cases[] = {
      {"a link to an existing store", [](Hostile& t) { fs::create_symlink(t.outsideStore(), t.file); },
       "symbolic link"},
      {"a link to a missing file", [](Hostile& t) { fs::create_symlink(t.outside / "missing.db", t.file); },
       "symbolic link"},
      {"a link to a folder", [](Hostile& t) {
         fs::create_directories(t.outside / "folder");
         writeBytes(t.outside / "folder" / "keep.txt", "kept");
         fs::create_symlink(t.outside / "folder", t.file);
       },
       "symbolic link"},
      {"a WAL that is a link", [](Hostile& t) {
         writeBytes(t.outside / "wal", "not ours");
         fs::create_symlink(t.outside / "wal", t.file.string() + "-wal");
       },
       "-wal companion is a symbolic link"},
      {"a folder in its place", [](Hostile& t) {
         fs::create_directories(t.file / "inside");
         writeBytes(t.file / "inside" / "note", "a player's file");
       },
       "it is a folder"},
  };
  for (const InPlace& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data);
    fs::remove_all(outside);
    fs::create_directories(data);
    fs::create_directories(outside);
    c.place(*this);
    const auto outsideBefore = tree(outside);
    log.lines.clear();

    auto s = openSqliteStore(file, log);
    ASSERT_EQ(errorLines(log), 1u);
    EXPECT_NE(log.lines[0].text.find(c.logged), std::string::npos) << log.lines[0].text;
    EXPECT_NE(log.lines[0].text.find("moved it to"), std::string::npos) << log.lines[0].text;
    EXPECT_FALSE(s->has("coins"));
    EXPECT_EQ(s->unsavedReason(), "");
    s->setInt("level", 5);
    EXPECT_TRUE(s->flush());
    s.reset();

    EXPECT_EQ(tree(outside), outsideBefore);
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(openSqliteStore(file, log)->getInt("level"), 5);
    EXPECT_EQ(errorLines(log), 1u);
  }
}

// A data folder path of `length` characters, in components of at most 200.
fs::path longFolder(const fs::path& base, size_t length) {
  std::string path = base.string();
  while (path.size() < length) {
    const size_t room = length - path.size() - 1;
    path += "/" + std::string(std::max<size_t>(1, std::min<size_t>(200, room)), 'd');
  }
  return path;
}

TEST_F(Hostile, LongFolderPathsSaveUpToTheSystemsLimit) {
  for (size_t length : {300u, 600u, 4000u}) {
    SCOPED_TRACE(length);
    const fs::path base = root / ("p" + std::to_string(length));
    const fs::path folder = longFolder(base, length);
    const fs::path longFile = folder / "fireline.db";
    log.lines.clear();
    {
      auto s = openSqliteStore(longFile, log);
      EXPECT_EQ(s->unsavedReason(), "");
      s->setString("name", "far away");
      EXPECT_TRUE(s->flush());
    }
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().text;
    EXPECT_EQ(openSqliteStore(longFile, log)->getString("name"), "far away");
    fs::remove_all(base);
  }
}

TEST_F(Hostile, APathPastTheSystemsLimitIsRefusedSayingWhy) {
  const fs::path tooLong = longFolder(root.path(), PATH_MAX + 10) / "fireline.db";
  auto s = openSqliteStore(tooLong, log);
  ASSERT_EQ(errorLines(log), 1u);
  EXPECT_NE(log.lines[0].text.find("system's limit of " + std::to_string(PATH_MAX) + " bytes"), std::string::npos)
      << log.lines[0].text;
  EXPECT_NE(s->unsavedReason().find("system's limit"), std::string::npos);
  s->setInt("coins", 1);
  EXPECT_EQ(s->getInt("coins"), 1);  // play goes on, in memory
  EXPECT_FALSE(s->flush());
  EXPECT_EQ(errorLines(log), 1u);  // told once, not at every flush
}

TEST_F(Hostile, ANewlineInTheFolderNameIsJustAName) {
  const fs::path odd = root / "line\nbreak" / "fireline.db";
  {
    auto s = openSqliteStore(odd, log);
    s->setInt("coins", 9);
    EXPECT_TRUE(s->flush());
  }
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(openSqliteStore(odd, log)->getInt("coins"), 9);
}

}  // namespace
}  // namespace fl::store
