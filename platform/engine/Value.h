// A dynamic value: what widgets pass to operations, what the driver reads
// and writes in fields, and what an operation returns.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/Handle.h"

namespace fl {

class GameObject;
class Component;

// An unresolved reference written in a scene file: to an object by its id,
// to a template or to a material by name. The loader resolves it when it
// builds the objects.
struct Link {
  enum class Kind : uint8_t { Object, Template, Material };
  Kind kind = Kind::Object;
  std::string id;
  friend bool operator==(const Link&, const Link&) = default;
};

struct Value {
  using Array = std::vector<Value>;
  using Dict = std::vector<std::pair<std::string, Value>>;  // keeps member order
  using Storage = std::variant<std::monostate, bool, int64_t, double, std::string, Array, Ref<GameObject>,
                               Ref<Component>, Link, Dict>;
  Storage v;

  Value() = default;
  Value(bool b) : v(b) {}
  Value(int i) : v(static_cast<int64_t>(i)) {}
  Value(int64_t i) : v(i) {}
  Value(float f) : v(static_cast<double>(f)) {}
  Value(double d) : v(d) {}
  Value(const char* s) : v(std::string(s)) {}
  Value(std::string s) : v(std::move(s)) {}
  Value(Array a) : v(std::move(a)) {}
  Value(Ref<GameObject> r) : v(r) {}
  Value(Ref<Component> r) : v(r) {}
  Value(Link l) : v(std::move(l)) {}
  Value(Dict d) : v(std::move(d)) {}

  bool isNull() const { return std::holds_alternative<std::monostate>(v); }
  bool isBool() const { return std::holds_alternative<bool>(v); }
  bool isInt() const { return std::holds_alternative<int64_t>(v); }
  bool isFloat() const { return std::holds_alternative<double>(v); }
  bool isNumber() const { return isInt() || isFloat(); }
  bool isString() const { return std::holds_alternative<std::string>(v); }
  bool isArray() const { return std::holds_alternative<Array>(v); }
  bool isObject() const { return std::holds_alternative<Ref<GameObject>>(v); }
  bool isComponent() const { return std::holds_alternative<Ref<Component>>(v); }
  bool isLink() const { return std::holds_alternative<Link>(v); }
  const Link* link() const { return std::get_if<Link>(&v); }
  bool isDict() const { return std::holds_alternative<Dict>(v); }
  const Dict& asDict() const;
  // Member of a dict, or null when absent.
  const Value* member(std::string_view name) const;

  // Checked readers: throw BadValue naming what was expected.
  bool asBool() const;
  int32_t asInt() const;  // refuses values outside the 32-bit range and non-integers
  float asFloat() const;  // ints convert
  const std::string& asString() const;
  const Array& asArray() const;
  Ref<GameObject> asObject() const;
  Ref<Component> asComponent() const;

  const char* kindName() const;
  friend bool operator==(const Value&, const Value&) = default;
};

}  // namespace fl
