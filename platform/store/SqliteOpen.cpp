// Opening the store's file. The file is checked before it is trusted, and
// each way it can be unusable has one answer:
//   damaged (not a database, truncated, corrupt),
//   a symbolic link (file or companion), a folder -> moved aside, fresh file
//   locked by another process, newer layout,
//   another program's database, cannot open       -> untouched, memory only
// A link is never opened: its target, wherever it is, stays as it was.
// Until the file is accepted the connection does not checkpoint on close, so
// a file we refuse keeps its bytes and its WAL exactly as they were.
#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <system_error>

#include "platform/store/DamagedFile.h"
#include "platform/store/SqliteBackend.h"
#include "platform/store/SqliteFileBackend.h"
#include "platform/store/SqliteLayout.h"
#include "platform/store/ShortName.h"
#include "platform/store/WalReserve.h"

namespace fl::store {
namespace fs = std::filesystem;
using namespace sqlite;

namespace {

// Long enough to ride out a brief read by the sqlite3 shell, short enough
// not to stall the start of the game.
constexpr int kBusyTimeoutMs = 200;

enum class Verdict { Usable, Damaged, Locked, Newer, Foreign, Unusable };

struct Probe {
  Verdict verdict = Verdict::Usable;
  std::string detail;  // what was found, for the log line
  std::unique_ptr<FileBackend> backend;
  size_t skippedRows = 0;
};

Probe refused(Verdict verdict, std::string detail) { return {verdict, std::move(detail), nullptr, 0}; }

Probe refused(const Failure& f) {
  switch (f.code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return refused(Verdict::Damaged, f.message);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return refused(Verdict::Locked, f.message);
    default:
      return refused(Verdict::Unusable, f.message);
  }
}

// Reads the version and checks the content. Nothing is written here.
Probe checkExisting(sqlite3* db, int64_t& version) {
  if (Failure f = queryInt(db, "PRAGMA user_version", version)) return refused(f);
  if (version > kLayoutVersion) {
    return refused(Verdict::Newer, "layout version " + std::to_string(version) + ", this build knows up to " +
                                       std::to_string(kLayoutVersion));
  }
  int64_t tables = 0;
  if (version == 0) {
    if (Failure f = queryInt(db, "SELECT count(*) FROM sqlite_schema", tables)) return refused(f);
    if (tables > 0) return refused(Verdict::Foreign, "layout version 0 with tables of another program");
    return {};
  }
  std::string check;
  if (Failure f = queryText(db, "PRAGMA quick_check(1)", check)) return refused(f);
  if (check != "ok") return refused(Verdict::Damaged, "integrity check: " + check);
  if (Failure f = queryInt(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'entries'",
                           tables)) {
    return refused(f);
  }
  if (tables == 0) return refused(Verdict::Damaged, "its entries table is missing");
  return {};
}

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// What stands at the store's name, or one of its companions', that must not
// be opened as a database: a symbolic link, or a folder. Empty when nothing.
std::string notAFile(const fs::path& file) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
    if (S_ISDIR(st.st_mode)) return "it is a folder";
    if (!S_ISREG(st.st_mode)) return "it is not a regular file";
  }
  for (const char* suffix : kCompanions) {
    if (::lstat((file.string() + suffix).c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      return std::string("its ") + suffix + " companion is " + (S_ISLNK(st.st_mode) ? "a symbolic link" : "not a regular file");
    }
  }
  return {};
}

Probe inspect(const fs::path& file, const SqliteOptions& options) {
  std::string nameError;
  std::shared_ptr<const ShortName> name = ShortName::of(file, nameError);
  if (!name) return refused(Verdict::Unusable, nameError);
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(name->name().c_str(), &raw,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 options.vfs.empty() ? name->vfs() : options.vfs.c_str());
  Db db(raw);
  if (rc != SQLITE_OK) return refused(failureOf(raw, rc));
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Exclusive locking holds the file from the first read until close: a
  // second process cannot write into it behind our in-memory copy, and WAL
  // needs no -shm file.
  if (Failure f = exec(raw, "PRAGMA locking_mode = EXCLUSIVE")) return refused(f);

  int64_t version = 0;
  if (Probe p = checkExisting(raw, version); p.verdict != Verdict::Usable) return p;
  std::string mode;
  if (Failure f = queryText(raw, "PRAGMA journal_mode = WAL", mode)) return refused(f);
  if (mode != "wal") return refused(Verdict::Unusable, "cannot use WAL (journal mode " + mode + ")");
  if (version == 0) {
    if (Failure f = createLayout(raw)) return refused(f);
  }
  Probe accepted;
  std::vector<Entry> entries;
  if (Failure f = loadEntries(raw, entries, accepted.skippedRows)) return refused(f);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
#ifndef __EMSCRIPTEN__
  // Not in the browser: every copy to its storage moves whole files, and a
  // reserved log would make each one megabytes long.
  int64_t pageSize = 0, checkpointPages = 0;
  if (!queryInt(raw, "PRAGMA page_size", pageSize) && !queryInt(raw, "PRAGMA wal_autocheckpoint", checkpointPages)) {
    reserveWal(raw, file.string() + "-wal", walWorkingSize(pageSize, checkpointPages));
  }
#endif
  accepted.backend = std::make_unique<FileBackend>(std::move(name), std::move(db), file, std::move(entries));
  if (Failure f = accepted.backend->prepareStatements()) return refused(f);
  return accepted;
}

Probe probe(const fs::path& file, const SqliteOptions& options) {
  if (std::string why = notAFile(file); !why.empty()) return refused(Verdict::Damaged, why);
  const fs::path wal = file.string() + "-wal";
  std::error_code ec;
  const bool hadWal = fs::exists(wal, ec);
  Probe p = inspect(file, options);
  // Reading a WAL-mode file creates an empty -wal beside it; a file we
  // refuse is left as we found it.
  if (p.verdict != Verdict::Usable && !hadWal && fs::exists(wal, ec) && fs::file_size(wal, ec) == 0) {
    fs::remove(wal, ec);
  }
  return p;
}

const char* kNotSaved = "; playing from defaults, nothing is saved this session";

std::string refusal(const std::string& name, const Probe& p) {
  switch (p.verdict) {
    case Verdict::Locked:
      return name + " is in use by another process (" + p.detail + "); left untouched";
    case Verdict::Newer:
      return name + " was written by a newer build (" + p.detail + "); left untouched";
    case Verdict::Foreign:
      return name + " is not this game's store (" + p.detail + "); left untouched";
    default:
      return "cannot open " + name + " (" + p.detail + ")";
  }
}

}  // namespace

std::unique_ptr<Backend> openSqliteBackend(const fs::path& file, LogFn log, const SqliteOptions& options) {
  // `why` without the "store: " prefix is also what the player is told.
  auto unsaved = [&log](std::string why) {
    if (log) log(LogLevel::Error, "store: " + why + kNotSaved);
    return makeUnsavedBackend(std::move(why));
  };
  auto withReopen = [&file, &options](std::unique_ptr<FileBackend> backend) -> std::unique_ptr<Backend> {
    backend->setReopen([file, options](std::string& why) -> std::unique_ptr<FileBackend> {
      Probe p = probe(file, options);
      if (p.verdict != Verdict::Usable) why = p.detail;
      return std::move(p.backend);
    });
    return backend;
  };
  const std::string name = file.string();
  // Room for the longest companion name SQLite makes beside the file.
  constexpr size_t kLongestSuffix = std::char_traits<char>::length("-journal");
  if (name.size() + kLongestSuffix >= PATH_MAX) {
    return unsaved("cannot use " + name.substr(0, 80) + "... (its path is " + std::to_string(name.size()) +
                   " bytes; with its companion files it must stay under the system's limit of " +
                   std::to_string(PATH_MAX) + " bytes)");
  }
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) return unsaved("cannot create the folder of " + name + " (" + ec.message() + ")");

  Probe p = probe(file, options);
  if (p.verdict == Verdict::Damaged) {
    const std::string damaged = name + " is damaged (" + p.detail + ")";
    MovedAside moved = moveDamagedAside(file, std::chrono::system_clock::now());
    if (moved.error) return unsaved(damaged + " and could not be moved aside (" + moved.error.message() + ")");
    p = probe(file, options);
    if (p.verdict != Verdict::Usable) {
      return unsaved(damaged + "; moved it to " + moved.to.string() + " but could not start a fresh database (" +
                     p.detail + ")");
    }
    if (log) {
      log(LogLevel::Error, "store: " + damaged + "; moved it to " + moved.to.string() +
                               " and started an empty one; playing from defaults");
    }
    return withReopen(std::move(p.backend));
  }
  if (p.verdict != Verdict::Usable) return unsaved(refusal(name, p));
  if (p.skippedRows > 0 && log) {
    log(LogLevel::Warning, "store: " + name + " has " + std::to_string(p.skippedRows) +
                               " rows of an unknown kind or value type; they are ignored and left as they are");
  }
  return withReopen(std::move(p.backend));
}

}  // namespace fl::store
