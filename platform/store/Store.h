#pragma once
// The game's key-value store. Every value lives in memory, so reads never
// touch the backend; changes are collected and written in batches: at the end
// of each frame crash-safe (survives a kill), at flush() durable (survives a
// power cut). Writing an unchanged value records nothing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/store/Backend.h"
#include "platform/store/Entry.h"
#include "platform/store/StoreLog.h"

namespace fl::store {

class Store {
 public:
  // A null backend means memory only.
  explicit Store(std::unique_ptr<Backend> backend, LogFn log = {});
  // Writes what is still pending, crash-safe, so nothing set is dropped.
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // A read of an absent key, or of a key that holds another kind, gives def.
  int32_t getInt(std::string_view key, int32_t def = 0) const;
  float getFloat(std::string_view key, float def = 0.0f) const;
  std::string getString(std::string_view key, std::string_view def = {}) const;
  // The stored string without a copy, or nullptr; valid until the next change.
  const std::string* peekString(std::string_view key) const;
  bool has(std::string_view key) const;
  std::optional<Kind> kindOf(std::string_view key) const;

  // A set replaces both value and kind.
  void setInt(std::string_view key, int32_t v);
  void setFloat(std::string_view key, float v);
  void setString(std::string_view key, std::string_view v);
  void remove(std::string_view key);
  void removeAll();

  // Durable checkpoint: once it returns true every value so far survives a
  // power cut. On failure it logs one error line, returns false and keeps
  // the changes pending for the next attempt. When nothing is saved this
  // session it returns false without a line (the reason was logged once).
  bool flush();
  // Why nothing is saved this session (the file could not be used); empty
  // while values reach the disk.
  std::string unsavedReason() const { return backend_->unsavedReason(); }
  // Writes pending changes crash-safe. Without changes it does no I/O.
  // A failure is logged once until a write succeeds again.
  bool endFrame();

  std::vector<Entry> entries() const;  // sorted by key
  // Changed keys not yet written, plus one for a pending removeAll.
  size_t pendingChanges() const;

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
  using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

  const Value* find(std::string_view key) const;
  // Stores v under key unless it already holds exactly that; same(current)
  // tells whether it does.
  template <class Same, class Make>
  void assign(std::string_view key, Same same, Make make);
  void markDirty(std::string_view key);
  WriteResult writePending(Durability durability);
  // Has the backend make its storage again if it went away, and then
  // queues every held value for it.
  void restoreIfGone();
  void log(LogLevel level, std::string_view line) const;

  std::unique_ptr<Backend> backend_;
  LogFn log_;
  ValueMap values_;
  KeySet dirty_;                   // keys changed since the last write
  bool removeAllPending_ = false;
  bool crashSafeOnly_ = false;     // written crash-safe since the last durable write
  bool frameWritesFailing_ = false;
};

}  // namespace fl::store
