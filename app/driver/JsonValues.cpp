/*
 * Converts between JSON and the engine's Value, both ways, for reading and writing fields.
 * jsonToValue walks the JSON through toValue and throws BadValue for what it cannot convert;
 * valueToJson visits the value's type and calls itself for nested arrays and dictionaries. JSON
 * has no NaN or infinity, so they go out as words, and come back as numbers only when the caller
 * asks with readFloatWords. hasFloatWord tells a caller whether asking could make a difference.
 */
#include "app/driver/JsonValues.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "app/driver/ObjectState.h"
#include "platform/engine/Component.h"
#include "platform/engine/Errors.h"

namespace fl::app {

namespace {

constexpr int kMaxDepth = 32;

// Only for values that are not finite: a 1.0 would come out as "Infinity".
Json nonFiniteWord(double d) {
  if (std::isnan(d)) return "NaN";
  return d > 0 ? "Infinity" : "-Infinity";
}

Value toValue(const Json& j, bool readFloatWords, int depth) {
  if (depth > kMaxDepth) throw BadValue("value nested more than 32 levels deep");
  switch (j.type()) {
    case Json::value_t::null: return Value();
    case Json::value_t::boolean: return Value(j.get<bool>());
    case Json::value_t::number_integer: return Value(j.get<int64_t>());
    case Json::value_t::number_unsigned: {
      uint64_t u = j.get<uint64_t>();
      // Integers are stored as signed 64-bit: 9223372036854775807 passes, and one more is refused
      // rather than turned negative.
      if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        throw BadValue("number " + std::to_string(u) + " is out of range");
      return Value(static_cast<int64_t>(u));
    }
    case Json::value_t::number_float: {
      double d = j.get<double>();
      if (!std::isfinite(d)) throw BadValue("number out of range");
      return Value(d);
    }
    case Json::value_t::string: {
      const auto& s = j.get_ref<const std::string&>();
      if (readFloatWords)
        if (auto w = floatWord(s)) return Value(*w);
      return Value(s);
    }
    case Json::value_t::array: {
      Value::Array a;
      a.reserve(j.size());
      for (const Json& e : j) a.push_back(toValue(e, readFloatWords, depth + 1));
      return Value(std::move(a));
    }
    case Json::value_t::object: {
      // A one-key object with a string value may be a link: {"ref":"a"} is one, while {"ref":5} or
      // an object with a second key stays a dictionary. This comes before the words are read, so
      // {"ref":"NaN"} is a link too.
      if (j.size() == 1 && j.begin().value().is_string()) {
        const std::string& key = j.begin().key();
        const std::string& id = j.begin().value().get_ref<const std::string&>();
        if (key == "ref") return Value(Link{Link::Kind::Object, id});
        if (key == "template") return Value(Link{Link::Kind::Template, id});
        if (key == "material") return Value(Link{Link::Kind::Material, id});
      }
      Value::Dict d;
      for (auto it = j.begin(); it != j.end(); ++it) d.emplace_back(it.key(), toValue(it.value(), readFloatWords, depth + 1));
      return Value(std::move(d));
    }
    default: throw BadValue("unsupported JSON value");
  }
}

}  // namespace

Json numberJson(double d) { return std::isfinite(d) ? Json(d) : nonFiniteWord(d); }

Json floatJson(float f) {
  if (!std::isfinite(f)) return nonFiniteWord(f);
  // The shortest digits of the float, read back as a double.
  char buf[32];
  // 0.1f widened directly would show as 0.10000000149011612; its shortest digits are 0.1, and
  // reading those as a double gives 0.1 in the answer.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  double d = f;
  if (ec == std::errc()) std::from_chars(buf, end, d);
  return Json(d);
}

std::optional<double> floatWord(std::string_view word) {
  if (word == "NaN") return std::numeric_limits<double>::quiet_NaN();
  if (word == "Infinity") return std::numeric_limits<double>::infinity();
  if (word == "-Infinity") return -std::numeric_limits<double>::infinity();
  return std::nullopt;
}

namespace {
// Stops at the depth beyond which toValue refuses the value anyway, which also bounds the
// recursion. Object keys are not looked at, just their values.
bool hasFloatWordWithin(const Json& j, int depth) {
  if (j.is_string()) return floatWord(j.get_ref<const std::string&>()).has_value();
  if (depth < kMaxDepth && (j.is_array() || j.is_object()))
    for (const Json& e : j)
      if (hasFloatWordWithin(e, depth + 1)) return true;
  return false;
}
}  // namespace

bool hasFloatWord(const Json& j) { return hasFloatWordWithin(j, 0); }

Json valueToJson(const Value& v) {
  return std::visit(
      [](const auto& x) -> Json {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) return nullptr;
        else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int64_t> || std::is_same_v<T, std::string>)
          return x;
        else if constexpr (std::is_same_v<T, double>) {
          // Game values are floats; a double that is exactly a float is one.
          float f = static_cast<float>(x);
          // 0.5 is exactly a float and goes to floatJson; 16777217 would round to 16777216, so it
          // stays a double. NaN does not equal itself and reaches its word through numberJson.
          return static_cast<double>(f) == x ? floatJson(f) : numberJson(x);
        } else if constexpr (std::is_same_v<T, Value::Array>) {
          Json a = Json::array();
          for (const Value& e : x) a.push_back(valueToJson(e));
          return a;
        } else if constexpr (std::is_same_v<T, Ref<GameObject>>) {
          const GameObject* o = x.get();
          // An empty reference or a destroyed object reads as null, so no state is taken from a
          // dead object.
          return o && !o->destroyed() ? objectState(*o) : Json(nullptr);
        } else if constexpr (std::is_same_v<T, Ref<Component>>) {
          const Component* c = x.get();
          return c && !c->gameObject().destroyed() ? componentState(*c) : Json(nullptr);
        } else if constexpr (std::is_same_v<T, Link>) {
          return x.id;
        } else {
          Json o = Json::object();
          for (const auto& [k, e] : x) o[k] = valueToJson(e);
          return o;
        }
      },
      v.v);
}

Value jsonToValue(const Json& j, bool readFloatWords) { return toValue(j, readFloatWords, 0); }

}  // namespace fl::app
