// The cross-promotion feed as the tile reads it: parse the downloaded text,
// take feed.entry, read the enabled rows for a column count and the range a
// row is picked in. The first input byte gives the column count
// (-2 .. 13, around the sheet's real shape); the rest is the feed text.
// Checked: the table never holds more rows or cells than the feed has, nor
// rows wider than the first entry, and the pick range is never negative.
#include <cstdint>
#include <optional>
#include <string_view>

#include "ads/CrossPromoFeed.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int32_t noOfColumns = static_cast<int32_t>(data[0] % 16) - 2;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  std::optional<fl::net::JsonDocument> doc = fl::net::JsonValue::parse(text);
  if (!doc) return 0;
  const fl::net::JsonValue entries = doc->root()["feed"]["entry"];
  const crosspromo::SheetRows rows = crosspromo::readEnabledRows(entries, noOfColumns);

  FL_FUZZ_CHECK(rows.cells >= 0 && rows.rows >= 0);
  FL_FUZZ_CHECK(rows.table.size() <= entries.count());
  FL_FUZZ_CHECK(static_cast<int64_t>(rows.table.size()) <= rows.rows);
  int64_t stored = 0;
  for (const auto& row : rows.table) {
    FL_FUZZ_CHECK(row.size() <= rows.columns);
    stored += static_cast<int64_t>(row.size());
  }
  FL_FUZZ_CHECK(stored <= rows.cells);
  if (noOfColumns < 1) FL_FUZZ_CHECK(rows.table.empty() && rows.pickRange(noOfColumns) == 0);
  FL_FUZZ_CHECK(rows.pickRange(noOfColumns) >= 0);
  return 0;
}
