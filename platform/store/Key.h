#pragma once
// A store key named in code, resolved once to a small number so that a read
// through it is an index rather than a hash of its text. Numbers are given
// per process, the same for every store, on a key's first use; reads and
// writes by a runtime string find the same number through its text.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string_view>

namespace fl::store {

namespace keynames {
// The number for `name`, given on first call.
uint32_t intern(std::string_view name);
// The number `name` already has, without giving one.
std::optional<uint32_t> find(std::string_view name);
// The text of a number handed out by intern; valid for the process.
std::string_view name(uint32_t id);
}  // namespace keynames

class Key {
 public:
  constexpr explicit Key(std::string_view name) : name_(name) {}
  constexpr Key(const Key& other) : name_(other.name_) {}
  constexpr Key& operator=(const Key& other) {
    name_ = other.name_;
    id_ = kUnresolved;
    return *this;
  }

  constexpr std::string_view name() const { return name_; }
  // Where a key's text is wanted (log lines, tables of names), it is its text.
  constexpr operator std::string_view() const { return name_; }

  uint32_t id() const {
    // The compilers' atomic built-ins rather than std::atomic_ref, which the
    // browser toolchain's library lacks; a relaxed load and store suffice, as
    // every thread that interns a name gets the same number.
    uint32_t id = __atomic_load_n(&id_, __ATOMIC_RELAXED);
    if (id == kUnresolved) {
      id = keynames::intern(name_);
      __atomic_store_n(&id_, id, __ATOMIC_RELAXED);
    }
    return id;
  }

 private:
  static constexpr uint32_t kUnresolved = UINT32_MAX;
  std::string_view name_;
  mutable uint32_t id_ = kUnresolved;
};

// Prints the key's text.
std::ostream& operator<<(std::ostream& out, const Key& key);

}  // namespace fl::store
