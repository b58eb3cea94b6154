// Opening the store's file. The file is checked before it is trusted, and
// each way it can be unusable has one answer:
//   damaged (not a database, truncated, corrupt)  -> moved aside, fresh file
//   locked by another process, newer layout,
//   another program's database, cannot open       -> untouched, memory only
// Until the file is accepted the connection does not checkpoint on close, so
// a file we refuse keeps its bytes and its WAL exactly as they were.
#include <chrono>
#include <system_error>

#include "platform/store/DamagedFile.h"
#include "platform/store/SqliteBackend.h"
#include "platform/store/SqliteFileBackend.h"
#include "platform/store/SqliteLayout.h"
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

Probe inspect(const fs::path& file, const SqliteOptions& options) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 options.vfs.empty() ? nullptr : options.vfs.c_str());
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
  accepted.backend = std::make_unique<FileBackend>(std::move(db), file.string(), std::move(entries));
  if (Failure f = accepted.backend->prepareStatements()) return refused(f);
  return accepted;
}

Probe probe(const fs::path& file, const SqliteOptions& options) {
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
      return "store: " + name + " is in use by another process (" + p.detail + "); left untouched" + kNotSaved;
    case Verdict::Newer:
      return "store: " + name + " was written by a newer build (" + p.detail + "); left untouched" + kNotSaved;
    case Verdict::Foreign:
      return "store: " + name + " is not this game's store (" + p.detail + "); left untouched" + kNotSaved;
    default:
      return "store: cannot open " + name + " (" + p.detail + ")" + kNotSaved;
  }
}

}  // namespace

std::unique_ptr<Backend> openSqliteBackend(const fs::path& file, LogFn log, const SqliteOptions& options) {
  auto report = [&log](LogLevel level, const std::string& line) {
    if (log) log(level, line);
  };
  const std::string name = file.string();
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) {
    report(LogLevel::Error, "store: cannot create the folder of " + name + " (" + ec.message() + ")" + kNotSaved);
    return makeMemoryBackend();
  }

  Probe p = probe(file, options);
  if (p.verdict == Verdict::Damaged) {
    const std::string damaged = "store: " + name + " is damaged (" + p.detail + ")";
    MovedAside moved = moveDamagedAside(file, std::chrono::system_clock::now());
    if (moved.error) {
      report(LogLevel::Error, damaged + " and could not be moved aside (" + moved.error.message() + ")" + kNotSaved);
      return makeMemoryBackend();
    }
    p = probe(file, options);
    if (p.verdict != Verdict::Usable) {
      report(LogLevel::Error, damaged + "; moved it to " + moved.to.string() +
                                  " but could not start a fresh database (" + p.detail + ")" + kNotSaved);
      return makeMemoryBackend();
    }
    report(LogLevel::Error,
           damaged + "; moved it to " + moved.to.string() + " and started an empty one; playing from defaults");
    return std::move(p.backend);
  }
  if (p.verdict != Verdict::Usable) {
    report(LogLevel::Error, refusal(name, p));
    return makeMemoryBackend();
  }
  if (p.skippedRows > 0) {
    report(LogLevel::Warning, "store: " + name + " has " + std::to_string(p.skippedRows) +
                                  " rows of an unknown kind or value type; they are ignored and left as they are");
  }
  return std::move(p.backend);
}

}  // namespace fl::store
