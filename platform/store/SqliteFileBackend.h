#pragma once
// The backend over one open, checked SQLite file (see SqliteOpen.cpp for the
// checks). It owns the connection exclusively and keeps its statements
// prepared; each batch is one transaction, committed with synchronous=FULL
// when durable and NORMAL when crash-safe (the file is in WAL mode).
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/Backend.h"
#include "platform/store/ShortName.h"
#include "platform/store/SqliteDb.h"

namespace fl::store::sqlite {

class FileBackend final : public Backend {
 public:
  // Makes a fresh, checked file at the same path; on failure null, with why.
  using Reopen = std::function<std::unique_ptr<FileBackend>(std::string& why)>;

  FileBackend(std::shared_ptr<const ShortName> name, Db db, std::filesystem::path file, std::vector<Entry> entries);
  // Prepares the statements and notes which file is open; a failure means
  // the file is not usable.
  Failure prepareStatements();
  void setReopen(Reopen reopen) { reopen_ = std::move(reopen); }

  std::vector<Entry> loadAll() override { return std::move(entries_); }
  WriteResult write(const Batch& batch, Durability durability) override;
  std::string describe() const override { return name_; }
  // A deleted file keeps taking writes through the open connection and
  // vanishes at exit: the path is checked before each write.
  std::string restoreIfGone() override;

 private:
  bool fileIsGone() const;
  void adopt(FileBackend&& fresh);
  Failure setDurability(Durability durability);
  Failure applyInTransaction(const Batch& batch);
  Failure apply(const Batch& batch);
  Failure sealCrashSafeWrites();

  std::shared_ptr<const ShortName> shortName_;  // outlives the connection that uses it
  Db db_;  // null after the file was lost and could not be made again
  std::filesystem::path file_;
  std::string name_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  Reopen reopen_;
  std::string lostWhy_;  // why the lost file could not be made again
  std::vector<Entry> entries_;  // loaded at open, handed out once
  Statement begin_, commit_, rollback_, upsert_, delete_, deleteAll_;
  std::optional<Durability> current_;  // the synchronous level the connection is at
  bool unsealed_ = false;              // crash-safe commits not yet synced
};

}  // namespace fl::store::sqlite
