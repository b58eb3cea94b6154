#include "platform/store/WalReserve.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace fl::store::sqlite {

namespace {
constexpr int64_t kWalHeaderBytes = 32;
constexpr int64_t kFrameHeaderBytes = 24;
// A commit can carry the WAL a little past the checkpoint threshold.
constexpr int64_t kSpareFrames = 24;
}  // namespace

int64_t walWorkingSize(int64_t pageSize, int64_t checkpointPages) {
  return kWalHeaderBytes + (std::max<int64_t>(checkpointPages, 0) + kSpareFrames) * (kFrameHeaderBytes + pageSize);
}

bool reserveWal(sqlite3* db, const std::string& walFile, int64_t size) {
  int persist = 1;
  sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
  // No O_CREAT: the WAL is SQLite's to create. It takes no POSIX locks on
  // the WAL (exclusive mode keeps its index in memory), so closing our
  // descriptor releases nothing of its.
  const int fd = ::open(walFile.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  int64_t at = ok ? static_cast<int64_t>(st.st_size) : 0;
  const int64_t original = at;
  if (ok && at < size) {
    static const std::array<char, 64 * 1024> zeros{};
    while (ok && at < size) {
      const size_t n = static_cast<size_t>(std::min<int64_t>(size - at, zeros.size()));
      const ssize_t wrote = ::pwrite(fd, zeros.data(), n, at);
      ok = wrote > 0;
      if (ok) at += wrote;
    }
    ok = ok && ::fdatasync(fd) == 0;
    // A disk too full for the reserve keeps what room it has for the data.
    if (!ok && ::ftruncate(fd, original) != 0) ok = false;
  }
  ok = (::close(fd) == 0) && ok;
  return ok;
}

}  // namespace fl::store::sqlite
