// How each kind of serialized field turns into a Value and back, and feeds
// a fingerprint of the state (hash, straight from the member). A class's
// field table (ClassBuilder) is built from these, so one definition serves
// the scene loader, the driver's get and set, and the background check of a
// scene file.
#pragma once

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Errors.h"
#include "platform/engine/StateHashing.h"
#include "platform/base/Math.h"
#include "platform/engine/Value.h"

namespace fl {

class GameObject;
class Component;
class TemplateRef;
struct Material;

// Resolves the references of a scene file (or of a driver command) while
// field values are assigned.
class SetContext {
 public:
  virtual ~SetContext() = default;
  virtual Ref<GameObject> resolveObject(const Link& link) const = 0;
  virtual TemplateRef resolveTemplate(const std::string& name) const = 0;
  virtual std::shared_ptr<Material> resolveMaterial(const std::string& name) const = 0;
};

template <class T>
struct FieldTraits;  // specialised per supported type

// Names of an enumeration's values, in value order from 0. Specialise with
// FL_ENUM_NAMES next to the enumeration.
template <class E>
struct EnumNames;

#define FL_ENUM_NAMES(Enum, ...)                                     \
  template <>                                                        \
  struct fl::EnumNames<Enum> {                                       \
    static constexpr std::array<std::string_view, std::size({__VA_ARGS__})> names{__VA_ARGS__}; \
  }

template <>
struct FieldTraits<bool> {
  static constexpr const char* kind = "bool";
  static Value toValue(bool b) { return b; }
  static void hash(StateHash& h, bool b) { h.word(b); }
  static void check(const Value& v) { (void)v.asBool(); }
  static void fromValue(bool& out, const Value& v, const SetContext&) { out = v.asBool(); }
};

template <>
struct FieldTraits<int> {
  static constexpr const char* kind = "int";
  static Value toValue(int i) { return i; }
  static void hash(StateHash& h, int i) { h.word(static_cast<uint64_t>(i)); }
  static void check(const Value& v) { (void)v.asInt(); }
  static void fromValue(int& out, const Value& v, const SetContext&) { out = v.asInt(); }
};

template <>
struct FieldTraits<float> {
  static constexpr const char* kind = "float";
  static Value toValue(float f) { return f; }
  static void hash(StateHash& h, float f) { h.real(f); }
  static void check(const Value& v) { (void)v.asFloat(); }
  static void fromValue(float& out, const Value& v, const SetContext&) { out = v.asFloat(); }
};

template <>
struct FieldTraits<std::string> {
  static constexpr const char* kind = "string";
  static Value toValue(const std::string& s) { return s; }
  static void hash(StateHash& h, const std::string& s) { h.text(s); }
  static void check(const Value& v) { (void)v.asString(); }
  static void fromValue(std::string& out, const Value& v, const SetContext&) { out = v.asString(); }
};

namespace detail {
inline const Value::Array& fixedArray(const Value& v, size_t minN, size_t maxN, const char* what) {
  const auto& a = v.asArray();
  if (a.size() < minN || a.size() > maxN)
    throw BadValue(std::string("expected ") + what + " as an array of " + std::to_string(minN) +
                   (minN == maxN ? "" : " to " + std::to_string(maxN)) + " numbers, got " +
                   std::to_string(a.size()));
  return a;
}
}  // namespace detail

template <>
struct FieldTraits<Vec2> {
  static constexpr const char* kind = "vector2";
  static Value toValue(Vec2 p) { return Value::Array{p.x, p.y}; }
  static void hash(StateHash& h, Vec2 p) { h.reals(p.x, p.y); }
  static void check(const Value& v) {
    for (const Value& e : detail::fixedArray(v, 2, 2, "a 2-vector")) (void)e.asFloat();
  }
  static void fromValue(Vec2& out, const Value& v, const SetContext&) {
    const auto& a = detail::fixedArray(v, 2, 2, "a 2-vector");
    out = {a[0].asFloat(), a[1].asFloat()};
  }
};

template <>
struct FieldTraits<Vec3> {
  static constexpr const char* kind = "vector3";
  static Value toValue(Vec3 p) { return Value::Array{p.x, p.y, p.z}; }
  static void hash(StateHash& h, Vec3 p) { h.reals(p.x, p.y), h.real(p.z); }
  static void check(const Value& v) {
    for (const Value& e : detail::fixedArray(v, 3, 3, "a 3-vector")) (void)e.asFloat();
  }
  static void fromValue(Vec3& out, const Value& v, const SetContext&) {
    const auto& a = detail::fixedArray(v, 3, 3, "a 3-vector");
    out = {a[0].asFloat(), a[1].asFloat(), a[2].asFloat()};
  }
};

// Colours: [r, g, b] or [r, g, b, a] with channels 0..1.
template <>
struct FieldTraits<Color> {
  static constexpr const char* kind = "colour";
  static Value toValue(Color c) { return Value::Array{c.r, c.g, c.b, c.a}; }
  static void hash(StateHash& h, Color c) { h.reals(c.r, c.g), h.reals(c.b, c.a); }
  static void check(const Value& v) {
    for (const Value& e : detail::fixedArray(v, 3, 4, "a colour")) (void)e.asFloat();
  }
  static void fromValue(Color& out, const Value& v, const SetContext&) {
    const auto& a = detail::fixedArray(v, 3, 4, "a colour");
    out = {a[0].asFloat(), a[1].asFloat(), a[2].asFloat(), a.size() == 4 ? a[3].asFloat() : 1.0f};
  }
};

// Enumerations: by name in scene files, by integer anywhere; an integer
// outside the named values is kept as it is.
template <class E>
  requires std::is_enum_v<E>
struct FieldTraits<E> {
  static constexpr const char* kind = "enumeration";
  static Value toValue(E e) { return static_cast<int>(e); }
  static void hash(StateHash& h, E e) { h.word(static_cast<uint64_t>(e)); }
  static E parse(const Value& v) {
    if (v.isString()) {
      const auto& names = EnumNames<E>::names;
      for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == v.asString()) return static_cast<E>(i);
      std::string all;
      for (auto n : names) all += (all.empty() ? "" : ", ") + std::string(n);
      throw BadValue("unknown value \"" + v.asString() + "\" (one of: " + all + ")");
    }
    return static_cast<E>(v.asInt());
  }
  static void check(const Value& v) { (void)parse(v); }
  static void fromValue(E& out, const Value& v, const SetContext&) { out = parse(v); }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static constexpr const char* kind = "array";
  static Value toValue(const std::vector<T>& vec) {
    Value::Array a;
    a.reserve(vec.size());
    for (const auto& e : vec) a.push_back(FieldTraits<T>::toValue(e));
    return a;
  }
  static void hash(StateHash& h, const std::vector<T>& vec) {
    h.word(vec.size());
    for (const auto& e : vec) FieldTraits<T>::hash(h, e);
  }
  static void check(const Value& v) {
    size_t i = 0;
    for (const Value& e : v.asArray()) {
      try {
        FieldTraits<T>::check(e);
      } catch (const BadValue& err) {
        throw BadValue("element " + std::to_string(i) + ": " + err.what());
      }
      ++i;
    }
  }
  static void fromValue(std::vector<T>& out, const Value& v, const SetContext& ctx) {
    const auto& a = v.asArray();
    std::vector<T> tmp(a.size());
    for (size_t i = 0; i < a.size(); ++i) {
      try {
        FieldTraits<T>::fromValue(tmp[i], a[i], ctx);
      } catch (const BadValue& err) {
        throw BadValue("element " + std::to_string(i) + ": " + err.what());
      }
    }
    out = std::move(tmp);
  }
};

// Checks shared by every reference kind: null, an object id link, or a live
// object (from the driver).
namespace detail {
inline void checkObjectRef(const Value& v) {
  if (v.isNull() || v.isObject() || v.isComponent()) return;
  if (const Link* l = v.link(); l && l->kind == Link::Kind::Object) return;
  throw BadValue(std::string("expected an object reference {\"ref\": id} or null, got ") + v.kindName());
}
Ref<GameObject> objectOf(const Value& v, const SetContext& ctx);
}  // namespace detail

template <>
struct FieldTraits<Ref<GameObject>> {
  static constexpr const char* kind = "object";
  static Value toValue(const Ref<GameObject>& r) { return r; }
  static void hash(StateHash& h, const Ref<GameObject>& r) { hashObject(h, r.get()); }
  static void check(const Value& v) { detail::checkObjectRef(v); }
  static void fromValue(Ref<GameObject>& out, const Value& v, const SetContext& ctx) {
    out = detail::objectOf(v, ctx);
  }
};

// A reference to a component: written as a reference to its object; the
// first component of the field's type on that object is taken.
template <class T>
  requires std::is_base_of_v<Component, T>
struct FieldTraits<Ref<T>> {
  static constexpr const char* kind = "component";
  static Value toValue(const Ref<T>& r) { return Ref<Component>(r.get()); }
  static void hash(StateHash& h, const Ref<T>& r) { hashComponent(h, r.get()); }
  static void check(const Value& v) { detail::checkObjectRef(v); }
  static void fromValue(Ref<T>& out, const Value& v, const SetContext& ctx) {
    if (v.isComponent()) {
      auto* t = dynamic_cast<T*>(v.asComponent().get());
      if (!t) throw BadValue("the component is not of the field's type");
      out = t;
      return;
    }
    Ref<GameObject> o = detail::objectOf(v, ctx);
    if (!o) {
      out = {};
      return;
    }
    T* t = o->template getComponent<T>();
    if (!t) throw BadValue("object '" + o->name() + "' has no component of the field's type");
    out = t;
  }
};

// One word standing for a field's value in a fingerprint of the state: its
// own bits when they fit, else a StateHash of it.
template <class T>
uint64_t valueWord(const T& v) {
  if constexpr (std::is_same_v<T, float>) return std::bit_cast<uint32_t>(v);
  else if constexpr (std::is_integral_v<T>) return static_cast<uint64_t>(v);
  else if constexpr (std::is_enum_v<T>) return static_cast<uint64_t>(v);
  else {
    StateHash h;
    FieldTraits<T>::hash(h, v);
    return h.result();
  }
}

}  // namespace fl
