/*
 * Keeps values in a map for the life of the backend, so nothing written here outlasts the process.
 * Both factories build the same class; a non-empty reason given to the second one comes back from
 * unsavedReason, and Store::flush then returns false without writing.
 */
#include <map>
#include <string>
#include <utility>

#include "platform/store/Backend.h"

namespace fl::store {
namespace {

class MemoryBackend final : public Backend {
 public:
  explicit MemoryBackend(std::string unsavedReason = {}) : unsavedReason_(std::move(unsavedReason)) {}

  std::vector<Entry> loadAll() override {
    std::vector<Entry> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) out.push_back({key, kindOf(value), value});
    return out;
  }

  WriteResult write(const Batch& batch, Durability) override {
    // Clearing comes before the changes, so a batch with removeAll that also sets keys ends with
    // just those keys.
    if (batch.removeAll) values_.clear();
    for (const Change& c : batch.changes) {
      if (c.value) {
        values_.insert_or_assign(std::string(c.key), *c.value);
      } else if (auto it = values_.find(c.key); it != values_.end()) {
        values_.erase(it);
      }
    }
    return {};
  }

  std::string describe() const override { return "memory"; }
  std::string unsavedReason() const override { return unsavedReason_; }

 private:
  std::string unsavedReason_;
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace

std::unique_ptr<Backend> makeMemoryBackend() { return std::make_unique<MemoryBackend>(); }

std::unique_ptr<Backend> makeUnsavedBackend(std::string reason) {
  return std::make_unique<MemoryBackend>(std::move(reason));
}

}  // namespace fl::store
