#pragma once
// The file's layout, version 1 (PRAGMA user_version):
//   entries(key TEXT PRIMARY KEY, kind TEXT, value) WITHOUT ROWID
// kind is 'int', 'float' or 'string'. An int is stored as INTEGER, a string
// as TEXT, and a float as the INTEGER of its 32 bits (0..2^32-1), because a
// REAL column would not keep NaN payloads. Keys and strings are stored as
// their bytes, so any text, even with embedded NULs, comes back unchanged.
#include <cstddef>
#include <vector>

#include "platform/store/Entry.h"
#include "platform/store/SqliteDb.h"

namespace fl::store::sqlite {

inline constexpr int kLayoutVersion = 1;

inline constexpr const char* kUpsertSql =
    "INSERT INTO entries(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
inline constexpr const char* kDeleteSql = "DELETE FROM entries WHERE key = ?1";
inline constexpr const char* kDeleteAllSql = "DELETE FROM entries";

// Creates the table and stamps the version, in one transaction.
Failure createLayout(sqlite3* db);

// Binds kind and value of an upsert (parameters 2 and 3).
int bindValue(sqlite3_stmt* upsert, const Value& value);

// Every row that decodes; rows of an unknown kind or a value of the wrong
// type (edited by hand) are left in the file and counted in skipped.
Failure loadEntries(sqlite3* db, std::vector<Entry>& out, size_t& skipped);

}  // namespace fl::store::sqlite
