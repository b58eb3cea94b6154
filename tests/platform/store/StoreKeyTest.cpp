// A Key and the key's text reach the same value, whichever wrote it, in
// every store, for values loaded from the backend as for values set since.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/store/Key.h"
#include "platform/store/Store.h"
#include "tests/platform/store/StoreTestSupport.h"

namespace fl::store {
namespace {

using testing::WriteJournal;

// One constant Key is used against several stores below, so it may hold nothing that belongs to a
// single store. The tests repeat its text by hand for the other way in, and the two spellings must
// stay identical.
constexpr Key kCoins{"keyTestCoins"};

// Every read of `text`, by Key and by text, gives the same answer.
void expectReadsAgree(const Store& s, std::string_view text) {
  SCOPED_TRACE(std::string(text));
  // Built at run time from the text, so the checks also cover a second Key made apart from kCoins
  // for the same name.
  const Key key{text};
  EXPECT_EQ(s.has(key), s.has(text));
  EXPECT_EQ(s.kindOf(key), s.kindOf(text));
  // Both sides get the same default, so a miss on both still agrees. After a float of 0.5 is set,
  // getInt gives -7 either way and getFloat gives 0.5 either way.
  EXPECT_EQ(s.getInt(key, -7), s.getInt(text, -7));
  EXPECT_EQ(s.getFloat(key, -7.5f), s.getFloat(text, -7.5f));
  EXPECT_EQ(s.getString(key, "def"), s.getString(text, "def"));
  // This compares pointers, not text: both ways must reach the same stored string, or both give
  // null.
  EXPECT_EQ(s.peekString(key), s.peekString(text));
}

TEST(StoreKey, ReadsByKeyAndByTextAgreeAfterEveryKindOfChange) {
  using Step = std::function<void(Store&)>;
  struct Case {
    const char* name;
    Step change;
    std::optional<Kind> kind;  // what the key then holds
  };
  const Case cases[] = {
      {"int set by key", [](Store& s) { s.setInt(kCoins, 40); }, Kind::Int},
      {"int set by text", [](Store& s) { s.setInt("keyTestCoins", 41); }, Kind::Int},
      {"float by key over an int", [](Store& s) { s.setFloat(kCoins, 0.5f); }, Kind::Float},
      {"string by text over a float", [](Store& s) { s.setString("keyTestCoins", "many"); }, Kind::String},
      {"removed by text", [](Store& s) { s.remove("keyTestCoins"); }, std::nullopt},
      {"set again by key", [](Store& s) { s.setInt(kCoins, 3); }, Kind::Int},
      {"removed by key", [](Store& s) { s.remove(kCoins); }, std::nullopt},
      {"set by text, then all removed",
       [](Store& s) {
         s.setInt("keyTestCoins", 9);
         s.removeAll();
       },
       std::nullopt},
      {"set by key after removeAll", [](Store& s) { s.setString(kCoins, "back"); }, Kind::String},
  };
  // A single store runs through all the cases, so each step starts from what the one before left:
  // the float replaces the int 41, and the string replaces that float. Reordering the table
  // changes what is tested.
  Store s(makeMemoryBackend());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change(s);
    EXPECT_EQ(s.kindOf(kCoins), c.kind);
    expectReadsAgree(s, "keyTestCoins");
    expectReadsAgree(s, "keyTestNeverWritten");
  }
}

TEST(StoreKey, OneKeyServesEveryStoreAndValuesLoadedFromTheBackend) {
  auto journal = std::make_shared<WriteJournal>();
  // These values never pass through a setter; the Key has to find what loadAll handed over.
  Store loaded(testing::makeRecordingBackend(journal, {{"keyTestCoins", Kind::Int, 500}, {"keyTestName", Kind::String, std::string("ace")}}));
  Store fresh(makeMemoryBackend());
  // The two stores hold different values under one key, 500 and 1, so anything remembered in the
  // Key from one store would show up as a wrong read in the other.
  fresh.setInt(kCoins, 1);

  EXPECT_EQ(loaded.getInt(kCoins), 500);
  EXPECT_EQ(fresh.getInt(kCoins), 1);
  expectReadsAgree(loaded, "keyTestName");
  expectReadsAgree(loaded, "keyTestCoins");
  // A copy (as tables of keys hold) reads the same value.
  const Key copy = kCoins;
  EXPECT_EQ(loaded.getInt(copy), 500);
  EXPECT_EQ(copy.name(), "keyTestCoins");
}

TEST(StoreKey, WritesAndListingsCarryTheKeysText) {
  auto journal = std::make_shared<WriteJournal>();
  Store s(testing::makeRecordingBackend(journal));
  s.setInt(kCoins, 12);
  s.setString("keyTestName", "ace");
  s.endFrame();
  ASSERT_EQ(journal->writes.size(), 1u);
  const auto& changes = journal->writes[0].changes;
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes.at("keyTestCoins"), std::optional<Value>(12));
  EXPECT_EQ(changes.at("keyTestName"), std::optional<Value>(std::string("ace")));
  s.remove(kCoins);
  s.endFrame();
  ASSERT_EQ(journal->writes.size(), 2u);
  // at() throws when the key is missing from the batch, so this tells a recorded removal (present,
  // with nullopt) from a key that was never written.
  EXPECT_EQ(journal->writes[1].changes.at("keyTestCoins"), std::nullopt);
  EXPECT_EQ(s.entries(), (std::vector<Entry>{{"keyTestName", Kind::String, std::string("ace")}}));
}

}  // namespace
}  // namespace fl::store
