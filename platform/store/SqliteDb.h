#pragma once
// Owning handles and small helpers over the SQLite C API, for the store's
// SQLite backend only.
#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

namespace fl::store::sqlite {

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// A failed call: SQLite's result code and its message.
struct Failure {
  int code = SQLITE_OK;
  std::string message;
  explicit operator bool() const { return code != SQLITE_OK; }
};

Failure failureOf(sqlite3* db, int code);
Failure prepare(sqlite3* db, std::string_view sql, Statement& out);
// Runs statements that return no rows.
Failure exec(sqlite3* db, const char* sql);
// Steps a statement to its end and resets it.
Failure run(sqlite3* db, sqlite3_stmt* s);
// The first column of the first row as integer / text.
Failure queryInt(sqlite3* db, const char* sql, int64_t& out);
Failure queryText(sqlite3* db, const char* sql, std::string& out);

// Text or blob bytes of a column, exactly as stored (embedded NULs kept).
std::string columnBytes(sqlite3_stmt* s, int column);
// SQLite binds a null pointer as NULL, so an empty view gets a real one.
int bindBytes(sqlite3_stmt* s, int index, std::string_view bytes);

}  // namespace fl::store::sqlite
