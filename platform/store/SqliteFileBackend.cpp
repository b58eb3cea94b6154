#include "platform/store/SqliteFileBackend.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "platform/store/SqliteLayout.h"

namespace fl::store::sqlite {
namespace fs = std::filesystem;

FileBackend::FileBackend(std::shared_ptr<const ShortName> name, Db db, fs::path file, std::vector<Entry> entries)
    : shortName_(std::move(name)),
      db_(std::move(db)), file_(std::move(file)), name_(file_.string()), entries_(std::move(entries)) {}

bool FileBackend::fileIsGone() const {
  struct stat st {};
  if (::lstat(file_.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
  return st.st_dev != device_ || st.st_ino != inode_;
}

void FileBackend::adopt(FileBackend&& fresh) {
  shortName_ = std::move(fresh.shortName_);
  db_ = std::move(fresh.db_);
  begin_ = std::move(fresh.begin_);
  commit_ = std::move(fresh.commit_);
  rollback_ = std::move(fresh.rollback_);
  upsert_ = std::move(fresh.upsert_);
  delete_ = std::move(fresh.delete_);
  deleteAll_ = std::move(fresh.deleteAll_);
  device_ = fresh.device_;
  inode_ = fresh.inode_;
  current_.reset();
  unsealed_ = false;
}

std::string FileBackend::restoreIfGone() {
  if (!reopen_ || (db_ && !fileIsGone())) return {};
  const bool wasOpen = db_ != nullptr;
  if (wasOpen) {
    // The old connection's file has no name any more: close it without
    // folding its WAL into it.
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    begin_.reset(), commit_.reset(), rollback_.reset(), upsert_.reset(), delete_.reset(), deleteAll_.reset();
    db_.reset();
  }
  std::error_code ec;
  struct stat st {};
  if (::lstat(file_.c_str(), &st) == 0) {
    // Something else now has the name; it is not ours to overwrite.
    lostWhy_ = "another file took its place";
    return {};
  }
  // A WAL left beside a deleted file would be replayed into the new one.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) fs::remove(file_.string() + suffix, ec);
  fs::create_directories(file_.parent_path(), ec);
  std::string why;
  std::unique_ptr<FileBackend> fresh = ec ? nullptr : reopen_(why);
  if (!fresh) {
    lostWhy_ = ec ? "cannot create its folder: " + ec.message() : why;
    return {};
  }
  adopt(std::move(*fresh));
  lostWhy_.clear();
  return "store: " + name_ + (wasOpen ? " was deleted while the game ran" : " was made again") +
         "; made it again and wrote every value held";
}

Failure FileBackend::prepareStatements() {
  struct stat st {};
  if (::stat(file_.c_str(), &st) != 0) return {SQLITE_CANTOPEN, "cannot stat the file"};
  device_ = st.st_dev;
  inode_ = st.st_ino;
  struct Sql {
    Statement& statement;
    const char* text;
  };
  const Sql all[] = {{begin_, "BEGIN"},
                     {commit_, "COMMIT"},
                     {rollback_, "ROLLBACK"},
                     {upsert_, kUpsertSql},
                     {delete_, kDeleteSql},
                     {deleteAll_, kDeleteAllSql}};
  for (const Sql& s : all) {
    if (Failure f = prepare(db_.get(), s.text, s.statement)) return f;
  }
  return {};
}

Failure FileBackend::setDurability(Durability durability) {
  if (current_ == durability) return {};
  // Not a kept statement: this pragma takes effect when it is compiled, not
  // when it is stepped.
  Failure f = exec(db_.get(), durability == Durability::Durable ? "PRAGMA synchronous = FULL"
                                                                : "PRAGMA synchronous = NORMAL");
  if (!f) current_ = durability;
  return f;
}

Failure FileBackend::apply(const Batch& batch) {
  if (batch.removeAll) {
    if (Failure f = run(db_.get(), deleteAll_.get())) return f;
  }
  for (const Change& c : batch.changes) {
    sqlite3_stmt* s = c.value ? upsert_.get() : delete_.get();
    int rc = bindBytes(s, 1, c.key);
    if (rc == SQLITE_OK && c.value) rc = bindValue(s, *c.value);
    if (rc != SQLITE_OK) {
      sqlite3_clear_bindings(s);
      return failureOf(db_.get(), rc);
    }
    if (Failure f = run(db_.get(), s)) return f;
  }
  return {};
}

Failure FileBackend::applyInTransaction(const Batch& batch) {
  if (Failure f = run(db_.get(), begin_.get())) return f;
  Failure f = apply(batch);
  if (!f) f = run(db_.get(), commit_.get());
  // SQLite may already have rolled back on an I/O error; if not, do it here
  // so the connection is ready for the retry.
  if (f && !sqlite3_get_autocommit(db_.get())) run(db_.get(), rollback_.get());
  return f;
}

Failure FileBackend::sealCrashSafeWrites() {
  // Nothing new to commit, so no commit would sync the earlier WAL frames;
  // a checkpoint at synchronous=FULL syncs the WAL and the database.
  return failureOf(db_.get(),
                   sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr));
}

WriteResult FileBackend::write(const Batch& batch, Durability durability) {
  if (!db_) return {"the file was deleted and cannot be made again (" + lostWhy_ + ")"};
  if (batch.empty() && (durability == Durability::CrashSafe || !unsealed_)) return {};
  Failure f = setDurability(durability);
  if (!f) f = batch.empty() ? sealCrashSafeWrites() : applyInTransaction(batch);
  if (f) return {f.message};
  // A synced commit syncs the whole WAL, earlier crash-safe frames included.
  unsealed_ = durability == Durability::CrashSafe;
  return {};
}

}  // namespace fl::store::sqlite
