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
};

// Keeps nothing beyond the process: for tests, and for play when the file
// cannot be used.
std::unique_ptr<Backend> makeMemoryBackend();

}  // namespace fl::store
