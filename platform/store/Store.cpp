#include "platform/store/Store.h"

#include <algorithm>
#include <bit>

namespace fl::store {

Store::Store(std::unique_ptr<Backend> backend, LogFn log)
    : backend_(backend ? std::move(backend) : makeMemoryBackend()), log_(std::move(log)) {
  for (Entry& e : backend_->loadAll()) values_.insert_or_assign(std::move(e.key), std::move(e.value));
}

Store::~Store() { endFrame(); }

const Value* Store::find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

int32_t Store::getInt(std::string_view key, int32_t def) const {
  const Value* v = find(key);
  const int32_t* i = v ? std::get_if<int32_t>(v) : nullptr;
  return i ? *i : def;
}

float Store::getFloat(std::string_view key, float def) const {
  const Value* v = find(key);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : def;
}

const std::string* Store::peekString(std::string_view key) const {
  const Value* v = find(key);
  return v ? std::get_if<std::string>(v) : nullptr;
}

std::string Store::getString(std::string_view key, std::string_view def) const {
  const std::string* s = peekString(key);
  return s ? *s : std::string(def);
}

bool Store::has(std::string_view key) const { return find(key) != nullptr; }

std::optional<Kind> Store::kindOf(std::string_view key) const {
  const Value* v = find(key);
  return v ? std::optional<Kind>(fl::store::kindOf(*v)) : std::nullopt;
}

template <class Same, class Make>
void Store::assign(std::string_view key, Same same, Make make) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), make());
  } else if (same(it->second)) {
    return;
  } else {
    it->second = make();
  }
  markDirty(key);
}

void Store::setInt(std::string_view key, int32_t v) {
  assign(
      key,
      [v](const Value& cur) {
        const int32_t* i = std::get_if<int32_t>(&cur);
        return i && *i == v;
      },
      [v] { return Value(v); });
}

void Store::setFloat(std::string_view key, float v) {
  assign(
      key,
      [v](const Value& cur) {
        const float* f = std::get_if<float>(&cur);
        return f && std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(v);
      },
      [v] { return Value(v); });
}

void Store::setString(std::string_view key, std::string_view v) {
  assign(
      key,
      [v](const Value& cur) {
        const std::string* s = std::get_if<std::string>(&cur);
        return s && *s == v;
      },
      [v] { return Value(std::string(v)); });
}

void Store::remove(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  markDirty(key);
}

void Store::removeAll() {
  // Memory mirrors the backend plus the pending changes, so with both empty
  // there is nothing to remove.
  if (values_.empty() && dirty_.empty()) return;
  values_.clear();
  dirty_.clear();
  removeAllPending_ = true;
}

void Store::markDirty(std::string_view key) {
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

size_t Store::pendingChanges() const { return dirty_.size() + (removeAllPending_ ? 1 : 0); }

void Store::restoreIfGone() {
  const std::string restored = backend_->restoreIfGone();
  if (restored.empty()) return;
  log(LogLevel::Error, restored);
  // The fresh storage is empty: everything held goes to it.
  for (const auto& entry : values_) markDirty(entry.first);
  removeAllPending_ = false;
}

WriteResult Store::writePending(Durability durability) {
  restoreIfGone();
  Batch batch;
  batch.removeAll = removeAllPending_;
  batch.changes.reserve(dirty_.size());
  for (const std::string& key : dirty_) batch.changes.push_back({key, find(key)});
  WriteResult result = backend_->write(batch, durability);
  if (result.ok()) {
    dirty_.clear();
    removeAllPending_ = false;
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
  if (pendingChanges() == 0) return true;
  WriteResult result = writePending(Durability::CrashSafe);
  if (result.ok()) return true;
  if (!frameWritesFailing_) {
    frameWritesFailing_ = true;
    log(LogLevel::Error, "store: writing changes to " + backend_->describe() + " failed (" + result.error +
                             "); the values stay in memory and each frame retries");
  }
  return false;
}

std::vector<Entry> Store::entries() const {
  std::vector<Entry> out;
  out.reserve(values_.size());
  for (const auto& [key, value] : values_) out.push_back({key, fl::store::kindOf(value), value});
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return out;
}

void Store::log(LogLevel level, std::string_view line) const {
  if (log_) log_(level, line);
}

}  // namespace fl::store
