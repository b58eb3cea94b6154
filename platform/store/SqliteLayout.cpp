/*
 * Translates between store values and rows of the entries table. bindValue writes the kind's name
 * beside the value and decode reads the value by that name, so a change to how one stores a kind
 * needs the same change in the other. loadEntries passes over rows that decode refuses.
 */
#include "platform/store/SqliteLayout.h"

#include <bit>
#include <limits>
#include <string>
#include <string_view>

namespace fl::store::sqlite {
namespace {

// False when the row does not hold a value of the kind it names.
bool decode(std::string_view kind, sqlite3_stmt* row, int column, Value& out) {
  // The type is read before the value, since SQLite leaves it undefined once a conversion has
  // taken place.
  const int type = sqlite3_column_type(row, column);
  if (kind == kindName(Kind::String)) {
    if (type != SQLITE_TEXT && type != SQLITE_BLOB) return false;
    out = columnBytes(row, column);
    return true;
  }
  if (type != SQLITE_INTEGER) return false;
  const int64_t n = sqlite3_column_int64(row, column);
  if (kind == kindName(Kind::Int)) {
    // A cast would wrap: 2147483648 would come back as -2147483648.
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(n);
    return true;
  }
  if (kind == kindName(Kind::Float)) {
    if (n < 0 || n > std::numeric_limits<uint32_t>::max()) return false;
    // 1.0f is stored as 1065353216 and returns through the same bits.
    out = std::bit_cast<float>(static_cast<uint32_t>(n));
    return true;
  }
  return false;
}

}  // namespace

Failure createLayout(sqlite3* db) {
  const std::string sql =
      "BEGIN;"
      "CREATE TABLE IF NOT EXISTS entries("
      "  key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID;"
      "PRAGMA user_version = " +
      std::to_string(kLayoutVersion) + "; COMMIT;";
  // exec stops at the first statement that fails, so COMMIT is not reached and the transaction may
  // still be open. Table and version commit together; a table left with version 0 would be taken
  // for another program's file.
  Failure f = exec(db, sql.c_str());
  if (f && !sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
  return f;
}

int bindValue(sqlite3_stmt* upsert, const Value& value) {
  const std::string_view kind = kindName(kindOf(value));
  int rc = sqlite3_bind_text(upsert, 2, kind.data(), static_cast<int>(kind.size()), SQLITE_STATIC);
  if (rc != SQLITE_OK) return rc;
  if (const int32_t* i = std::get_if<int32_t>(&value)) return sqlite3_bind_int64(upsert, 3, *i);
  if (const float* f = std::get_if<float>(&value)) return sqlite3_bind_int64(upsert, 3, std::bit_cast<uint32_t>(*f));
  return bindBytes(upsert, 3, std::get<std::string>(value));
}

Failure loadEntries(sqlite3* db, std::vector<Entry>& out, size_t& skipped) {
  Statement s;
  if (Failure f = prepare(db, "SELECT key, kind, value FROM entries", s)) return f;
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    const std::string kind = columnBytes(s.get(), 1);
    Value value;
    if (!decode(kind, s.get(), 2, value) || sqlite3_column_type(s.get(), 0) == SQLITE_NULL) {
      ++skipped;
      continue;
    }
    const Kind k = kindOf(value);
    out.push_back({columnBytes(s.get(), 0), k, std::move(value)});
  }
  return failureOf(db, rc);
}

}  // namespace fl::store::sqlite
