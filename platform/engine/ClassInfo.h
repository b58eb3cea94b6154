// The table of every class that scene files, widgets and the driver can
// name: how to make it, its serialized fields and its operations by name.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Value.h"

namespace fl {

class Component;
class Engine;
class SetContext;

struct FieldInfo {
  std::string name;
  std::string kind;
  bool classWide = false;  // one value shared by the class (driver may reach it without an instance)
  std::function<Value(const Component*)> get;
  std::function<void(Component*, const Value&, const SetContext&)> set;
  std::function<void(const Value&)> check;  // kind check of a scene value, no side effects
  // True when `address` is this field's storage in the instance, or one of
  // its elements: names the field of a reference that failed.
  std::function<bool(const Component*, const void* address)> holds;
};

struct OpInfo {
  std::string name;
  std::vector<std::string> params;  // kinds, for error messages
  bool classLevel = false;          // needs no instance
  std::function<Value(Component*, std::span<const Value>, Engine&)> invoke;
  std::string signature() const;
};

// Which callbacks the class overrides; the frame loop calls only those.
struct CallbackSet {
  bool update = false, fixedUpdate = false, trigger = false, drag = false, pointer = false;
};

struct ClassInfo {
  std::string name;       // as written in scene files ("Pine_Harbor.Ads")
  uint64_t nameHash = 0;  // a StateHash of name, set when registered
  std::string shortName;  // after the last '.' ("Ads")
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  // One word standing for the values of every instance field of a
  // component of the class, for a fingerprint of the state.
  std::function<uint64_t(const Component*)> stateWord;
  std::vector<OpInfo> ops;
  std::vector<std::function<void()>> resetStatics;
  CallbackSet callbacks;

  const FieldInfo* findField(std::string_view n) const;
  const OpInfo* findOp(std::string_view n) const;
};

class ClassRegistry {
 public:
  static ClassRegistry& instance();
  ClassInfo& add(std::unique_ptr<ClassInfo> info);
  // By full name, or by short name when it is unambiguous.
  const ClassInfo* find(std::string_view name) const;
  const ClassInfo* find(std::type_index type) const;
  const std::vector<std::unique_ptr<ClassInfo>>& all() const { return classes_; }
  // Class-level state back to program start (a new engine begins a new run).
  void resetAllStatics() const;

 private:
  std::vector<std::unique_ptr<ClassInfo>> classes_;
  std::unordered_map<std::string, ClassInfo*> byName_;
  std::unordered_map<std::string, std::vector<ClassInfo*>> byShortName_;
  std::unordered_map<std::type_index, ClassInfo*> byType_;
};

template <class T>
const ClassInfo& classInfoOf() {
  const ClassInfo* info = ClassRegistry::instance().find(std::type_index(typeid(T)));
  if (!info) throw std::logic_error(std::string("class not registered: ") + typeid(T).name());
  return *info;
}

}  // namespace fl
