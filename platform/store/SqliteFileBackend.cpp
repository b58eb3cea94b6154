#include "platform/store/SqliteFileBackend.h"

#include "platform/store/SqliteLayout.h"

namespace fl::store::sqlite {

FileBackend::FileBackend(Db db, std::string name, std::vector<Entry> entries)
    : db_(std::move(db)), name_(std::move(name)), entries_(std::move(entries)) {}

Failure FileBackend::prepareStatements() {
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
  if (batch.empty() && (durability == Durability::CrashSafe || !unsealed_)) return {};
  Failure f = setDurability(durability);
  if (!f) f = batch.empty() ? sealCrashSafeWrites() : applyInTransaction(batch);
  if (f) return {f.message};
  // A synced commit syncs the whole WAL, earlier crash-safe frames included.
  unsealed_ = durability == Durability::CrashSafe;
  return {};
}

}  // namespace fl::store::sqlite
