/*
 * Filters a sheet feed down to its enabled entries and copies their cell texts into a table. A
 * first pass collects the enabled entries and sums their cells; the row count comes from that sum,
 * and a second pass copies no more rows than it allows. Widths are bounded by the first entry of
 * the feed, enabled or not.
 */
#include "ads/CrossPromoFeed.h"

#include <algorithm>

namespace crosspromo {

namespace {

std::size_t columnsOf(const fl::net::JsonValue& entry) {
  const std::size_t n = entry.count();
  // The sizes are unsigned: an entry of 4 members gives 0 here, where 4 - 6 would wrap to a huge
  // count.
  return n > kFeedMembers ? n - kFeedMembers : 0;
}

std::string cellText(const fl::net::JsonValue& entry, std::size_t column) {
  return entry.at(column + kFeedMembers)["$t"].text();
}

bool enabledRow(const fl::net::JsonValue& entry, int32_t noOfColumns) {
  return cellText(entry, static_cast<std::size_t>(noOfColumns) - 1) == "TRUE";
}

}  // namespace

int64_t SheetRows::pickRange(int32_t noOfColumns) const {
  if (noOfColumns < 1) return 0;
  return rows * static_cast<int64_t>(columns) / noOfColumns;
}

SheetRows readEnabledRows(const fl::net::JsonValue& entries, int32_t noOfColumns) {
  SheetRows out;
  // A noOfColumns below 1 would break the division below and the index noOfColumns - 1 in
  // enabledRow.
  if (noOfColumns < 1 || entries.count() == 0) return out;
  std::vector<fl::net::JsonValue> enabled;
  for (std::size_t i = 0; i < entries.count(); ++i) {
    fl::net::JsonValue entry = entries.at(i);
    if (!enabledRow(entry, noOfColumns)) continue;
    out.cells += static_cast<int64_t>(columnsOf(entry));
    enabled.push_back(std::move(entry));
  }
  // Three enabled entries of 4 cells with noOfColumns 5 make 12 / 5 = 2 rows, so the third is not
  // stored.
  out.rows = out.cells / noOfColumns;
  out.columns = columnsOf(entries.at(0));
  // Entries past the last row the sheet claims are not stored.
  const std::size_t stored = static_cast<std::size_t>(std::min<int64_t>(out.rows, std::ssize(enabled)));
  out.table.reserve(stored);
  for (std::size_t r = 0; r < stored; ++r) {
    const std::size_t width = std::min(out.columns, columnsOf(enabled[r]));
    std::vector<std::string> row;
    row.reserve(width);
    for (std::size_t c = 0; c < width; ++c) row.push_back(cellText(enabled[r], c));
    out.table.push_back(std::move(row));
  }
  return out;
}

}  // namespace crosspromo
