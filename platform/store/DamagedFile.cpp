#include "platform/store/DamagedFile.h"

#include <ctime>

namespace fl::store {
namespace fs = std::filesystem;

std::string utcStamp(std::chrono::system_clock::time_point t) {
  const std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm utc{};
  gmtime_r(&secs, &utc);
  char text[32];
  const size_t n = std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return std::string(text, n);
}

namespace {

bool taken(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

fs::path freeName(const fs::path& file, const std::string& stamp) {
  const std::string base = file.string() + ".damaged-" + stamp;
  fs::path candidate = base;
  for (int n = 2; taken(candidate) || taken(candidate.string() + "-wal"); ++n) {
    candidate = base + "-" + std::to_string(n);
  }
  return candidate;
}

}  // namespace

MovedAside moveDamagedAside(const fs::path& file, std::chrono::system_clock::time_point now) {
  MovedAside result{freeName(file, utcStamp(now)), {}};
  // A link or folder moves as itself; a stray companion may be all there is.
  if (taken(file)) fs::rename(file, result.to, result.error);
  if (result.error) return result;
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const fs::path companion = file.string() + suffix;
    if (!taken(companion)) continue;  // the usual case
    std::error_code ec;
    fs::rename(companion, result.to.string() + suffix, ec);
    // Left in place, an old WAL would be replayed into the fresh database.
    if (ec && !fs::remove(companion, ec)) result.error = ec;
  }
  return result;
}

}  // namespace fl::store
