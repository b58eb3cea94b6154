#pragma once
// The store's backend on one SQLite file, e.g. <data folder>/fireline.db.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/Backend.h"
#include "platform/store/StoreLog.h"

namespace fl::store {

struct SqliteOptions {
  std::string vfs;  // SQLite VFS to open the file with; empty for the default (tests inject faults)
};

// Opens (creating the folder and file if missing) and checks the file; it
// never throws and always returns a usable backend, logging one error line
// when the file cannot be used:
// - not a database, truncated or corrupt: the file (and its -wal/-shm) is
//   moved aside to "<name>.damaged-<UTC YYYYmmddTHHMMSSZ>" and a fresh,
//   empty database is started;
// - held by another process, of a newer layout, of another program's layout,
//   or not openable: the file is left untouched and the backend keeps values
//   in memory only.
// While open the file is locked, so a second process cannot write into it.
std::unique_ptr<Backend> openSqliteBackend(const std::filesystem::path& file, LogFn log,
                                           const SqliteOptions& options = {});

}  // namespace fl::store
