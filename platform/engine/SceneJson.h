// The two ways the scene reader sees a JSON document, with one interface
// so that one reader walks either: simdjson's document (fast; read only)
// and nlohmann-json's (its error messages are the ones scene files have
// always been refused with, and its tree can be edited in place).
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#if FIRELINE_HAVE_SIMDJSON
#include <simdjson.h>
#endif

namespace fl::scenejson {

enum class Kind : uint8_t { Null, Bool, Int, Unsigned, Float, String, Array, Object, Other };

// Thrown by the fast reader for anything it leaves to the exact one: a
// document simdjson refuses, a repeated member name (nlohmann keeps the
// last value in the first place), or a placement it does not copy.
struct Unhandled {};

class EditableNode {
 public:
  using Json = nlohmann::ordered_json;
  static constexpr bool kEditable = true;

  EditableNode(const Json& j) : j_(&j) {}
  Kind kind() const {
    switch (j_->type()) {
      case Json::value_t::null: return Kind::Null;
      case Json::value_t::boolean: return Kind::Bool;
      case Json::value_t::number_integer: return Kind::Int;
      case Json::value_t::number_unsigned: return Kind::Unsigned;
      case Json::value_t::number_float: return Kind::Float;
      case Json::value_t::string: return Kind::String;
      case Json::value_t::array: return Kind::Array;
      case Json::value_t::object: return Kind::Object;
      default: return Kind::Other;
    }
  }
  bool isObject() const { return j_->is_object(); }
  bool isArray() const { return j_->is_array(); }
  bool isString() const { return j_->is_string(); }
  bool isBool() const { return j_->is_boolean(); }
  bool isNumber() const { return j_->is_number(); }
  std::string_view str() const { return j_->get_ref<const std::string&>(); }
  bool boolean() const { return j_->get<bool>(); }
  int64_t integer() const { return j_->get<int64_t>(); }
  uint64_t unsignedInteger() const { return j_->get<uint64_t>(); }
  double real() const { return j_->get<double>(); }
  float asFloat() const { return j_->get<float>(); }
  size_t size() const { return j_->size(); }
  template <class F>
  void forEach(F&& f) const {
    for (const Json& e : *j_) f(EditableNode(e));
  }
  template <class F>
  void forEachMember(F&& f) const {
    for (const auto& [k, v] : j_->items()) f(std::string_view(k), EditableNode(v));
  }
  std::optional<EditableNode> find(std::string_view key) const {
    auto it = j_->find(key);
    if (it == j_->end()) return std::nullopt;
    return EditableNode(*it);
  }
  const Json& json() const { return *j_; }

 private:
  const Json* j_;
};

#if FIRELINE_HAVE_SIMDJSON
class FastNode {
 public:
  static constexpr bool kEditable = false;

  FastNode(simdjson::dom::element e) : e_(e) {}
  Kind kind() const {
    using T = simdjson::dom::element_type;
    switch (e_.type()) {
      case T::NULL_VALUE: return Kind::Null;
      case T::BOOL: return Kind::Bool;
      case T::INT64: return Kind::Int;
      case T::UINT64: return Kind::Unsigned;
      case T::DOUBLE: return Kind::Float;
      case T::STRING: return Kind::String;
      case T::ARRAY: return Kind::Array;
      case T::OBJECT: return Kind::Object;
    }
    return Kind::Other;
  }
  bool isObject() const { return e_.is_object(); }
  bool isArray() const { return e_.is_array(); }
  bool isString() const { return e_.is_string(); }
  bool isBool() const { return e_.is_bool(); }
  bool isNumber() const { return e_.is_number(); }
  std::string_view str() const { return e_.get_string().value_unsafe(); }
  bool boolean() const { return e_.get_bool().value_unsafe(); }
  int64_t integer() const { return e_.get_int64().value_unsafe(); }
  uint64_t unsignedInteger() const { return e_.get_uint64().value_unsafe(); }
  double real() const { return e_.get_double().value_unsafe(); }
  // As nlohmann converts: integers straight to float, not through double.
  float asFloat() const {
    switch (kind()) {
      case Kind::Int: return static_cast<float>(integer());
      case Kind::Unsigned: return static_cast<float>(unsignedInteger());
      default: return static_cast<float>(real());
    }
  }
  size_t size() const { return isArray() ? array().size() : object().size(); }
  template <class F>
  void forEach(F&& f) const {
    for (simdjson::dom::element e : array()) f(FastNode(e));
  }
  template <class F>
  void forEachMember(F&& f) const {
    const simdjson::dom::object o = object();
    for (auto it = o.begin(); it != o.end(); ++it) {
      const std::string_view key = it.key();
      for (auto before = o.begin(); before != it; ++before)
        if (before.key() == key) throw Unhandled{};
      f(key, FastNode(it.value()));
    }
  }
  std::optional<FastNode> find(std::string_view key) const {
    simdjson::dom::element v;
    if (object().at_key(key).get(v)) return std::nullopt;
    return FastNode(v);
  }

 private:
  // Callers have checked the kind.
  simdjson::dom::array array() const {
    simdjson::dom::array a;
    if (e_.get_array().get(a) != simdjson::SUCCESS) return {};
    return a;
  }
  simdjson::dom::object object() const {
    simdjson::dom::object o;
    if (e_.get_object().get(o) != simdjson::SUCCESS) return {};
    return o;
  }

  simdjson::dom::element e_;
};
#endif

}  // namespace fl::scenejson
