// Reading the enabled rows out of a published sheet's JSON list feed. Each
// entry of feed.entry holds six members the feed adds, then one member per
// sheet column whose "$t" is the cell's text; the last column is the flag
// "TRUE" (exactly) of a row in use.
//
// The feed is outside input, so the table is kept ragged: a row holds only
// the cells its entry has (at most `columns`), and rows that no entry fills
// are not made. A sheet that matches noOfColumns gives the full table; a
// hostile one cannot make the game allocate more than the feed itself holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/JsonValue.h"

namespace crosspromo {

// Members the feed puts before the sheet's columns in every entry.
inline constexpr std::size_t kFeedMembers = 6;

struct SheetRows {
  int64_t cells = 0;         // cells of the enabled entries
  int64_t rows = 0;          // cells / noOfColumns: the rows the sheet claims
  std::size_t columns = 0;   // columns of the first entry
  std::vector<std::vector<std::string>> table;  // the enabled entries, feed order
  // Rows a random pick chooses among: cells of the full table / noOfColumns.
  int64_t pickRange(int32_t noOfColumns) const;
};

// `entries` is feed.entry. A noOfColumns below 1 enables no row.
SheetRows readEnabledRows(const fl::net::JsonValue& entries, int32_t noOfColumns);

}  // namespace crosspromo
