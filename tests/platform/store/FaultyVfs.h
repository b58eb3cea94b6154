#pragma once
// A SQLite VFS over the default one that counts file calls and can fail
// writes or syncs, to see what the SQLite backend does to the disk.
#include <sqlite3.h>

#include <string>

namespace fl::store::testing {

struct VfsCounters {
  int calls = 0;  // every call on an open file
  int writes = 0;
  int syncs = 0;
};

class FaultyVfs {
 public:
  explicit FaultyVfs(std::string name);  // registers it under name
  ~FaultyVfs();
  FaultyVfs(const FaultyVfs&) = delete;
  FaultyVfs& operator=(const FaultyVfs&) = delete;

  const std::string& name() const { return name_; }
  VfsCounters counters;
  int failWritesWith = SQLITE_OK;  // e.g. SQLITE_FULL
  int failSyncsWith = SQLITE_OK;   // e.g. SQLITE_IOERR_FSYNC

 private:
  std::string name_;
  sqlite3_vfs vfs_{};
};

}  // namespace fl::store::testing
