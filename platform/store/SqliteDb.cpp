/*
 * Turns SQLite's result codes into Failure values, so callers test a result instead of catching
 * exceptions. The helpers that prepare or step a statement pass their code through failureOf,
 * which must run before another call on the connection can replace the message.
 */
#include "platform/store/SqliteDb.h"

namespace fl::store::sqlite {

Failure failureOf(sqlite3* db, int code) {
  if (code == SQLITE_OK || code == SQLITE_DONE || code == SQLITE_ROW) return {};
  std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return {code, std::move(message)};
}

Failure prepare(sqlite3* db, std::string_view sql, Statement& out) {
  sqlite3_stmt* s = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &s,
                                    nullptr);
  out.reset(s);
  return failureOf(db, rc);
}

Failure exec(sqlite3* db, const char* sql) { return failureOf(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr)); }

Failure run(sqlite3* db, sqlite3_stmt* s) {
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
  }
  Failure f = failureOf(db, rc);
  sqlite3_reset(s);
  // bindBytes does not copy, so the bindings are dropped here, before the caller's bytes can go
  // away.
  sqlite3_clear_bindings(s);
  return f;
}

namespace {
template <class Read>
Failure queryFirst(sqlite3* db, const char* sql, Read read) {
  Statement s;
  if (Failure f = prepare(db, sql, s)) return f;
  const int rc = sqlite3_step(s.get());
  // With no row the caller's output keeps the value it had, and the result still counts as
  // success.
  if (rc == SQLITE_ROW) read(s.get());
  return failureOf(db, rc);
}
}  // namespace

Failure queryInt(sqlite3* db, const char* sql, int64_t& out) {
  return queryFirst(db, sql, [&](sqlite3_stmt* s) { out = sqlite3_column_int64(s, 0); });
}

Failure queryText(sqlite3* db, const char* sql, std::string& out) {
  return queryFirst(db, sql, [&](sqlite3_stmt* s) { out = columnBytes(s, 0); });
}

std::string columnBytes(sqlite3_stmt* s, int column) {
  // The pointer is null for NULL and for a zero-length blob; both come back as an empty string.
  const auto* p = static_cast<const char*>(sqlite3_column_blob(s, column));
  const int n = sqlite3_column_bytes(s, column);
  return p ? std::string(p, static_cast<size_t>(n)) : std::string();
}

int bindBytes(sqlite3_stmt* s, int index, std::string_view bytes) {
  return sqlite3_bind_text(s, index, bytes.empty() ? "" : bytes.data(), static_cast<int>(bytes.size()),
                           SQLITE_STATIC);
}

}  // namespace fl::store::sqlite
