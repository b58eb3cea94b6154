#pragma once
// The backend over one open, checked SQLite file (see SqliteOpen.cpp for the
// checks). It owns the connection exclusively and keeps its statements
// prepared; each batch is one transaction, committed with synchronous=FULL
// when durable and NORMAL when crash-safe (the file is in WAL mode).
#include <optional>
#include <string>
#include <vector>

#include "platform/store/Backend.h"
#include "platform/store/SqliteDb.h"

namespace fl::store::sqlite {

class FileBackend final : public Backend {
 public:
  FileBackend(Db db, std::string name, std::vector<Entry> entries);
  // Prepares the statements; a failure means the file is not usable.
  Failure prepareStatements();

  std::vector<Entry> loadAll() override { return std::move(entries_); }
  WriteResult write(const Batch& batch, Durability durability) override;
  std::string describe() const override { return name_; }

 private:
  Failure setDurability(Durability durability);
  Failure applyInTransaction(const Batch& batch);
  Failure apply(const Batch& batch);
  Failure sealCrashSafeWrites();

  Db db_;
  std::string name_;
  std::vector<Entry> entries_;  // loaded at open, handed out once
  Statement begin_, commit_, rollback_, upsert_, delete_, deleteAll_;
  std::optional<Durability> current_;  // the synchronous level the connection is at
  bool unsealed_ = false;              // crash-safe commits not yet synced
};

}  // namespace fl::store::sqlite
