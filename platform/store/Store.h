#pragma once
// The game's key-value store. Every value lives in memory, so reads never
// touch the backend; changes are collected and written in batches: at the end
// of each frame crash-safe (survives a kill), at flush() durable (survives a
// power cut). Writing an unchanged value records nothing. Every read and
// write takes the key's text or a Key (platform/store/Key.h): both reach the
// same value, the Key without hashing its text.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/Backend.h"
#include "platform/store/Entry.h"
#include "platform/store/Key.h"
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
  int32_t getInt(const Key& key, int32_t def = 0) const { return intAt(find(key), def); }
  int32_t getInt(std::string_view key, int32_t def = 0) const { return intAt(find(key), def); }
  float getFloat(const Key& key, float def = 0.0f) const { return floatAt(find(key), def); }
  float getFloat(std::string_view key, float def = 0.0f) const { return floatAt(find(key), def); }
  std::string getString(const Key& key, std::string_view def = {}) const { return stringAt(find(key), def); }
  std::string getString(std::string_view key, std::string_view def = {}) const { return stringAt(find(key), def); }
  // The stored string without a copy, or nullptr; valid until the next change.
  const std::string* peekString(const Key& key) const { return stringIn(find(key)); }
  const std::string* peekString(std::string_view key) const { return stringIn(find(key)); }
  bool has(const Key& key) const { return find(key) != nullptr; }
  bool has(std::string_view key) const { return find(key) != nullptr; }
  std::optional<Kind> kindOf(const Key& key) const { return kindAt(find(key)); }
  std::optional<Kind> kindOf(std::string_view key) const { return kindAt(find(key)); }

  // A set replaces both value and kind.
  void setInt(const Key& key, int32_t v) { setInt(key.id(), v); }
  void setInt(std::string_view key, int32_t v) { setInt(keynames::intern(key), v); }
  void setFloat(const Key& key, float v) { setFloat(key.id(), v); }
  void setFloat(std::string_view key, float v) { setFloat(keynames::intern(key), v); }
  void setString(const Key& key, std::string_view v) { setString(key.id(), v); }
  void setString(std::string_view key, std::string_view v) { setString(keynames::intern(key), v); }
  void remove(const Key& key) { remove(key.id()); }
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
  // A fingerprint of every key with its kind and value, kept up to date by
  // each change, so reading it costs nothing: stores that hold the same
  // give the same number, whatever order their keys were set in.
  uint64_t contentHash() const { return contentHash_; }
  // Changed keys not yet written, plus one for a pending removeAll.
  size_t pendingChanges() const;

 private:
  // One per key number; a key is absent while `present` is false.
  struct Slot {
    Value value;
    bool present = false;
    bool dirty = false;  // changed since the last write
    uint64_t hash = 0;   // of key and value while present: its share of contentHash_
  };

  const Value* find(uint32_t id) const {
    return id < slots_.size() && slots_[id].present ? &slots_[id].value : nullptr;
  }
  const Value* find(const Key& key) const { return find(key.id()); }
  const Value* find(std::string_view key) const;
  static int32_t intAt(const Value* v, int32_t def) {
    const int32_t* i = v ? std::get_if<int32_t>(v) : nullptr;
    return i ? *i : def;
  }
  static float floatAt(const Value* v, float def) {
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : def;
  }
  static const std::string* stringIn(const Value* v) { return v ? std::get_if<std::string>(v) : nullptr; }
  static std::string stringAt(const Value* v, std::string_view def) {
    const std::string* s = stringIn(v);
    return s ? *s : std::string(def);
  }
  static std::optional<Kind> kindAt(const Value* v) {
    return v ? std::optional<Kind>(fl::store::kindOf(*v)) : std::nullopt;
  }

  void setInt(uint32_t id, int32_t v);
  void setFloat(uint32_t id, float v);
  void setString(uint32_t id, std::string_view v);
  void remove(uint32_t id);
  // Stores v under key number id unless it already holds exactly that;
  // same(current) tells whether it does.
  template <class Same, class Make>
  void assign(uint32_t id, Same same, Make make);
  Slot& slot(uint32_t id);
  void markDirty(uint32_t id);
  void rehash(uint32_t id);  // after a change of the slot's value or presence
  WriteResult writePending(Durability durability);
  // Has the backend make its storage again if it went away, and then
  // queues every held value for it.
  void restoreIfGone();
  void log(LogLevel level, std::string_view line) const;

  std::unique_ptr<Backend> backend_;
  LogFn log_;
  std::vector<Slot> slots_;        // by key number
  size_t present_ = 0;             // slots holding a value
  uint64_t contentHash_ = 0;       // the sum of the present slots' hashes
  std::vector<uint32_t> dirty_;    // key numbers changed since the last write
  bool removeAllPending_ = false;
  bool crashSafeOnly_ = false;     // written crash-safe since the last durable write
  bool frameWritesFailing_ = false;
};

}  // namespace fl::store
