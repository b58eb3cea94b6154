/*
 * Reads the contents of a dynamic value with checks. The typed readers test the kind and return
 * the stored alternative, or call wrong(), which throws; the numeric ones also convert between int
 * and float. Absence is milder: a null reads as an empty handle, and a member that is not there as
 * a null pointer.
 */
#include "platform/engine/Value.h"

#include <cmath>
#include <limits>

#include "platform/engine/Errors.h"

namespace fl {

namespace {
[[noreturn]] void wrong(const char* expected, const Value& v) {
  throw BadValue(std::string("expected ") + expected + ", got " + v.kindName());
}
}  // namespace

const char* Value::kindName() const {
  // The cases follow the order of the alternatives in Storage, so a kind added or moved there must
  // be matched here.
  switch (v.index()) {
    case 0: return "null";
    case 1: return "bool";
    case 2: return "int";
    case 3: return "float";
    case 4: return "string";
    case 5: return "array";
    case 6: return "object";
    case 7: return "component";
    case 8: return "reference";
    default: return "object literal";
  }
}

bool Value::asBool() const {
  if (!isBool()) wrong("bool", *this);
  return std::get<bool>(v);
}

int32_t Value::asInt() const {
  if (isInt()) {
    int64_t i = std::get<int64_t>(v);
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
      throw BadValue("int " + std::to_string(i) + " is outside the 32-bit range");
    return static_cast<int32_t>(i);
  }
  // A whole float in range counts as an int: 3.0 gives 3, while 3.5, NaN and 1e10 are refused. The
  // range is tested before the cast, which is undefined for a value that does not fit.
  if (isFloat()) {
    double d = std::get<double>(v);
    if (std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int32_t>::min() &&
        d <= std::numeric_limits<int32_t>::max())
      return static_cast<int32_t>(d);
  }
  wrong("int", *this);
}

float Value::asFloat() const {
  if (isFloat()) return static_cast<float>(std::get<double>(v));
  // Ints beyond 24 bits may be rounded: 16777217 becomes 16777216.
  if (isInt()) return static_cast<float>(std::get<int64_t>(v));
  wrong("float", *this);
}

const std::string& Value::asString() const {
  if (!isString()) wrong("string", *this);
  return std::get<std::string>(v);
}

const Value::Array& Value::asArray() const {
  if (!isArray()) wrong("array", *this);
  return std::get<Array>(v);
}

const Value::Dict& Value::asDict() const {
  if (!isDict()) wrong("an object literal", *this);
  return std::get<Dict>(v);
}

const Value* Value::member(std::string_view name) const {
  if (!isDict()) return nullptr;
  // Searched in stored order, so the first of two equal names wins.
  for (const auto& [k, val] : std::get<Dict>(v))
    if (k == name) return &val;
  return nullptr;
}

Ref<GameObject> Value::asObject() const {
  if (isNull()) return {};
  if (!isObject()) wrong("object", *this);
  return std::get<Ref<GameObject>>(v);
}

Ref<Component> Value::asComponent() const {
  if (isNull()) return {};
  if (!isComponent()) wrong("component", *this);
  return std::get<Ref<Component>>(v);
}

}  // namespace fl
