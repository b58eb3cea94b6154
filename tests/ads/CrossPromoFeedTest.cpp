// Reading enabled rows when the sheet does not match noOfColumns.

#include "ads/CrossPromoFeed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ads/CrossPromoScene.h"

namespace crosspromo_test {
namespace {

crosspromo::SheetRows read(const std::vector<Row>& rows, int32_t noOfColumns) {
  std::optional<fl::net::JsonDocument> doc = fl::net::JsonValue::parse(feedOf(rows));
  EXPECT_TRUE(doc.has_value());
  return crosspromo::readEnabledRows(doc->root()["feed"]["entry"], noOfColumns);
}

TEST(CrossPromoFeed, WideFirstRowClaimsRowsThatAreNeverMade) {
  // The flag of a one-column sheet is column 0; the first row has 50 cells.
  Row wide(50, "x");
  wide[0] = "TRUE";
  const crosspromo::SheetRows r = read({wide, {"FALSE"}}, 1);
  EXPECT_EQ(r.cells, 50);
  EXPECT_EQ(r.rows, 50);
  EXPECT_EQ(r.columns, 50u);
  EXPECT_EQ(r.pickRange(1), 2500);
  ASSERT_EQ(r.table.size(), 1u);  // only what the feed holds
  EXPECT_EQ(r.table[0], wide);
}

TEST(CrossPromoFeed, RowsAreCutToTheFirstEntrysColumns) {
  const crosspromo::SheetRows r = read({{"p", "a", "TRUE"}, {"q", "b", "extra", "TRUE"}}, 3);
  // The second row's flag sits in column 3, so it is not enabled with 3 columns.
  EXPECT_EQ(r.table, (std::vector<Row>{{"p", "a", "TRUE"}}));
  const crosspromo::SheetRows four = read({{"p", "a", "TRUE"}, {"q", "b", "extra", "TRUE"}}, 4);
  EXPECT_EQ(four.cells, 4);
  EXPECT_EQ(four.rows, 1);
  EXPECT_EQ(four.table, (std::vector<Row>{{"q", "b", "extra"}}));
}

TEST(CrossPromoFeed, NoColumnCountEnablesNothing) {
  for (int32_t n : {0, -1, -6}) {
    const crosspromo::SheetRows r = read({{"p", "a", "TRUE"}}, n);
    EXPECT_EQ(r.rows, 0) << n;
    EXPECT_TRUE(r.table.empty()) << n;
    EXPECT_EQ(r.pickRange(n), 0) << n;
  }
}

}  // namespace
}  // namespace crosspromo_test
