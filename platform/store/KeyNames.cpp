/*
 * Maps key texts to numbers counted up from 0, and back, in one process-wide table under a mutex.
 * Entries are never removed, so numbers and returned views stay valid.
 */
#include <deque>
#include <mutex>
#include <ostream>
#include <string>
#include <unordered_map>

#include "platform/store/Key.h"

namespace fl::store {

std::ostream& operator<<(std::ostream& out, const Key& key) { return out << key.name(); }

}  // namespace fl::store

namespace fl::store::keynames {
namespace {

struct Table {
  std::mutex mutex;
  std::deque<std::string> names;  // by number; a deque keeps each text in place
  std::unordered_map<std::string_view, uint32_t> numbers;
};

Table& table() {
  // Built on first call, so keys can be interned during static initialisation.
  static Table t;
  return t;
}

}  // namespace

uint32_t intern(std::string_view name) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  if (auto it = t.numbers.find(name); it != t.numbers.end()) return it->second;
  const auto id = static_cast<uint32_t>(t.names.size());
  t.names.emplace_back(name);
  // The map's key must view the stored copy, as the caller's text may not outlive the call.
  t.numbers.emplace(t.names.back(), id);
  return id;
}

std::optional<uint32_t> find(std::string_view name) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.numbers.find(name);
  return it == t.numbers.end() ? std::nullopt : std::optional<uint32_t>(it->second);
}

std::string_view name(uint32_t id) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  // `id` must come from intern: the index is unchecked.
  return t.names[id];
}

}  // namespace fl::store::keynames
