#pragma once
// Where the store's values persist. The store keeps every value in memory and
// hands the backend batches of changes; the backend only loads and writes.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/Entry.h"

namespace fl::store {

enum class Durability {
  CrashSafe,  // survives a kill of the process, not a power cut
  Durable,    // survives a power cut once write() returns
};

// One changed key. value == nullptr means the key was removed.
struct Change {
  std::string_view key;
  const Value* value;
};

// Views into the store's memory, valid only during Backend::write.
struct Batch {
  bool removeAll = false;  // applied before the changes
  std::vector<Change> changes;

  bool empty() const { return !removeAll && changes.empty(); }
};

struct WriteResult {
  std::string error;  // empty when the write succeeded
  bool ok() const { return error.empty(); }
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Every stored entry, in any order. Called once, when the store is built.
  virtual std::vector<Entry> loadAll() = 0;

  // Applies the whole batch or nothing. A Durable write also makes every
  // earlier CrashSafe write durable, even when the batch is empty.
  virtual WriteResult write(const Batch& batch, Durability durability) = 0;

  // Names the storage in log lines: the file path, or "memory".
  virtual std::string describe() const = 0;

  // Called before each write. When the storage went away under the backend
  // (its file or folder deleted) and it made a fresh, empty one in its place,
  // returns one line saying so: the store then writes everything it holds.
  // A failure to make it again is reported by the write that follows.
  virtual std::string restoreIfGone() { return {}; }

  // Why nothing reaches the disk this session; empty when writes persist
  // (or, for the plain memory backend, when nothing was meant to).
  virtual std::string unsavedReason() const { return {}; }
};

// Keeps nothing beyond the process: for tests and tools that want no file.
std::unique_ptr<Backend> makeMemoryBackend();
// Keeps values in memory for play that cannot save: every flush reports
// `reason`, so a caller can tell the player nothing is being saved.
std::unique_ptr<Backend> makeUnsavedBackend(std::string reason);

}  // namespace fl::store
