// Generation-checked handles. Scene objects and components own a slot in one
// process-wide table (platform/base/SlotTable.h); a Ref keeps (slot,
// generation), so a reference to an object that has gone reads as invalid
// instead of dangling. All access is on the main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/SlotTable.h"
#include "platform/engine/Errors.h"

namespace fl {

class Handled;

struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0: the null handle
  friend bool operator==(Handle, Handle) = default;
};

class HandleTable {
 public:
  static Handle acquire(Handled* owner);
  static void release(Handle h);
  static Handled* lookup(Handle h) {
    Handled* const* owner = table().find(h);
    return owner ? *owner : nullptr;
  }

 private:
  static SlotTable<Handle, Handled*>& table();
};

// Base of everything a Ref can point at.
class Handled {
 public:
  Handled() : handle_(HandleTable::acquire(this)) {}
  Handled(const Handled&) = delete;
  Handled& operator=(const Handled&) = delete;
  virtual ~Handled() { HandleTable::release(handle_); }
  Handle handle() const { return handle_; }

 private:
  Handle handle_;
};


template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : h_(p ? static_cast<const Handled*>(p)->handle() : Handle{}) {}
  Ref(T& p) : Ref(&p) {}

  // Null when unset or gone.
  T* get() const { return static_cast<T*>(HandleTable::lookup(h_)); }
  bool valid() const { return get() != nullptr; }
  explicit operator bool() const { return valid(); }
  bool isSet() const { return h_.generation != 0; }

  // Checked access: an unset or destroyed reference ends the step.
  T& operator*() const { return deref(); }
  T* operator->() const { return &deref(); }
  T& deref() const {
    T* p = get();
    if (!p)
      throw MissingReference(isSet() ? "the referenced object has been destroyed" : "the reference is not set", this);
    return *p;
  }

  Handle handle() const { return h_; }
  void reset() { h_ = {}; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.h_ == b.h_; }

 private:
  Handle h_;
};

}  // namespace fl
