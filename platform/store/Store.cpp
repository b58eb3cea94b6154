/*
 * Holds the values in memory, in slots indexed by a key's interned number, and sends changes to a
 * backend in batches. A set or remove updates the slot and the content hash, then puts the number
 * on the dirty list; endFrame and flush turn that list into a batch through writePending. The list
 * is emptied there only once the backend accepts the batch, so a failed write is retried with
 * whatever the slots hold by then.
 */
#include "platform/store/Store.h"

#include <algorithm>
#include <bit>

#include "platform/base/StateHash.h"

namespace fl::store {

namespace {

uint64_t entryHash(uint32_t id, const Value& v) {
  StateHash h;
  // The key's text is hashed, not its number, so the result does not depend on which number the
  // key was given.
  h.text(keynames::name(id));
  h.word(v.index());
  if (const int32_t* i = std::get_if<int32_t>(&v)) h.word(static_cast<uint32_t>(*i));
  else if (const float* f = std::get_if<float>(&v)) h.real(*f);
  else h.text(std::get<std::string>(v));
  return h.result();
}

}  // namespace

Store::Store(std::unique_ptr<Backend> backend, LogFn log)
    : backend_(backend ? std::move(backend) : makeMemoryBackend()), log_(std::move(log)) {
  for (Entry& e : backend_->loadAll()) {
    const uint32_t id = keynames::intern(e.key);
    Slot& s = slot(id);
    // Loaded values are not marked dirty, as the backend already has them.
    if (!s.present) ++present_;
    s.value = std::move(e.value);
    s.present = true;
    rehash(id);
  }
}

Store::~Store() { endFrame(); }

const Value* Store::find(std::string_view key) const {
  // A text no key was ever given cannot be stored: no number is made for it.
  std::optional<uint32_t> id = keynames::find(key);
  return id ? find(*id) : nullptr;
}

Store::Slot& Store::slot(uint32_t id) {
  if (id >= slots_.size()) slots_.resize(id + 1);
  return slots_[id];
}

template <class Same, class Make>
void Store::assign(uint32_t id, Same same, Make make) {
  Slot& s = slot(id);
  if (s.present && same(s.value)) return;
  if (!s.present) ++present_;
  s.value = make();
  s.present = true;
  rehash(id);
  markDirty(id);
}

void Store::rehash(uint32_t id) {
  Slot& s = slots_[id];
  // The old hash must come off before it is overwritten. With entries hashing to 5 and 9 the sum
  // is 14; if the first becomes 7, it is 14 - 5 + 7 = 16, without visiting the other slots.
  contentHash_ -= s.hash;
  s.hash = s.present ? entryHash(id, s.value) : 0;
  contentHash_ += s.hash;
}

void Store::setInt(uint32_t id, int32_t v) {
  assign(
      id,
      [v](const Value& cur) {
        const int32_t* i = std::get_if<int32_t>(&cur);
        return i && *i == v;
      },
      [v] { return Value(v); });
}

void Store::setFloat(uint32_t id, float v) {
  assign(
      id,
      [v](const Value& cur) {
        const float* f = std::get_if<float>(&cur);
        // Comparing bits lets a NaN equal itself, so setting it again writes nothing, while 0.0 to
        // -0.0 counts as a change.
        return f && std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(v);
      },
      [v] { return Value(v); });
}

void Store::setString(uint32_t id, std::string_view v) {
  assign(
      id,
      [v](const Value& cur) {
        const std::string* s = std::get_if<std::string>(&cur);
        return s && *s == v;
      },
      [v] { return Value(std::string(v)); });
}

void Store::remove(std::string_view key) {
  if (std::optional<uint32_t> id = keynames::find(key)) remove(*id);
}

void Store::remove(uint32_t id) {
  if (!find(id)) return;
  Slot& s = slots_[id];
  s.present = false;
  s.value = Value();
  rehash(id);
  --present_;
  // The slot is now empty, so find gives writePending a null value, which the backend takes as a
  // delete.
  markDirty(id);
}

void Store::removeAll() {
  // Memory mirrors the backend plus the pending changes, so with both empty
  // there is nothing to remove.
  if (present_ == 0 && dirty_.empty()) return;
  // This resets the dirty flags along with the list. A flag left set would make markDirty skip the
  // key, and a later value for it would not be written.
  for (Slot& s : slots_) s = Slot();
  present_ = 0;
  contentHash_ = 0;
  dirty_.clear();
  removeAllPending_ = true;
}

void Store::markDirty(uint32_t id) {
  Slot& s = slots_[id];
  // A key set three times between writes is listed once and written with its last value.
  if (s.dirty) return;
  s.dirty = true;
  dirty_.push_back(id);
}

size_t Store::pendingChanges() const { return dirty_.size() + (removeAllPending_ ? 1 : 0); }

void Store::restoreIfGone() {
  const std::string restored = backend_->restoreIfGone();
  if (restored.empty()) return;
  log(LogLevel::Error, restored);
  // The fresh storage is empty: everything held goes to it.
  for (uint32_t id = 0; id < slots_.size(); ++id)
    if (slots_[id].present) markDirty(id);
  removeAllPending_ = false;
}

WriteResult Store::writePending(Durability durability) {
  // Runs before the batch is built, because it can add to the dirty list and drop the pending
  // remove-all.
  restoreIfGone();
  Batch batch;
  batch.removeAll = removeAllPending_;
  batch.changes.reserve(dirty_.size());
  // The values are pointers into slots_, so no slot may change until the write returns.
  for (uint32_t id : dirty_) batch.changes.push_back({keynames::name(id), find(id)});
  WriteResult result = backend_->write(batch, durability);
  if (result.ok()) {
    for (uint32_t id : dirty_) slots_[id].dirty = false;
    dirty_.clear();
    removeAllPending_ = false;
    // Tells flush whether a durable write is still owed when nothing is pending.
    crashSafeOnly_ = durability == Durability::CrashSafe;
    if (frameWritesFailing_) {
      frameWritesFailing_ = false;
      log(LogLevel::Info, "store: writing to " + backend_->describe() + " works again");
    }
  }
  return result;
}

bool Store::flush() {
  if (!unsavedReason().empty()) return false;
  // A file deleted since the last write is noticed here, even with nothing new.
  restoreIfGone();
  // An empty durable write still seals earlier crash-safe writes.
  if (pendingChanges() == 0 && !crashSafeOnly_) return true;
  const size_t count = pendingChanges();
  WriteResult result = writePending(Durability::Durable);
  if (result.ok()) return true;
  log(LogLevel::Error, "store: flush to " + backend_->describe() + " failed (" + result.error + "); " +
                           std::to_string(count) + " changes stay in memory and the next flush retries");
  return false;
}

bool Store::endFrame() {
  // An idle frame does not reach the backend, so a deleted file is noticed at the next change or
  // flush.
  if (pendingChanges() == 0) return true;
  WriteResult result = writePending(Durability::CrashSafe);
  if (result.ok()) return true;
  // One error line per run of failures; writePending clears the flag when a write succeeds.
  if (!frameWritesFailing_) {
    frameWritesFailing_ = true;
    log(LogLevel::Error, "store: writing changes to " + backend_->describe() + " failed (" + result.error +
                             "); the values stay in memory and each frame retries");
  }
  return false;
}

std::vector<Entry> Store::entries() const {
  std::vector<Entry> out;
  out.reserve(present_);
  for (uint32_t id = 0; id < slots_.size(); ++id)
    if (slots_[id].present) out.push_back({std::string(keynames::name(id)), fl::store::kindOf(slots_[id].value), slots_[id].value});
  // Slots are in key-number order, so sorting by text makes the result independent of it.
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return out;
}

void Store::log(LogLevel level, std::string_view line) const {
  if (log_) log_(level, line);
}

}  // namespace fl::store
