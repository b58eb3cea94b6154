/*
 * Parses JSON text into an immutable tree and hands out handles on its nodes. parse() checks the
 * nesting first, then lets the library build the tree and turns its exceptions into a reason.
 * Lookups go through member() or at() and wrap what they find with child(), so a handle keeps the
 * whole tree alive. A failed lookup gives an empty handle, which lets lookups be chained without
 * checks between them.
 */
#include "platform/net/JsonValue.h"

#include <nlohmann/json.hpp>

namespace fl::net {
namespace {

using Json = nlohmann::ordered_json;

// Offset at which the nesting of `text` first goes deeper than the limit, or
// npos. Brackets inside strings do not count. Invalid text may be judged
// loosely here; the parser refuses it anyway.
std::size_t firstTooDeep(std::string_view text) {
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Steps over the escaped character, so the quote in "a\"[" does not end the string and the
      // bracket stays uncounted.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With the limit at 256, the 257th bracket open at once is the one reported.
      if (++depth > kMaxJsonDepth) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Only reached with depth above 0: a stray closing bracket would otherwise wrap the unsigned
      // count.
      --depth;
    }
  }
  return std::string_view::npos;
}

// The library's messages start with an identifier in brackets that says
// nothing to a reader of the log.
std::string withoutExceptionId(std::string message) {
  if (!message.empty() && message.front() == '[') {
    const std::size_t close = message.find("] ");
    if (close != std::string::npos) message.erase(0, close + 2);
  }
  return message;
}

}  // namespace

std::optional<JsonDocument> JsonValue::parse(std::string_view text, std::string* error) {
  auto refuse = [error](std::string why) -> std::optional<JsonDocument> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (const std::size_t at = firstTooDeep(text); at != std::string_view::npos)
    return refuse("nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels at byte " +
                  std::to_string(at));
  try {
    auto root = std::make_shared<const Json>(Json::parse(text));
    return JsonDocument(JsonValue(std::move(root)));
  } catch (const Json::exception& e) {
    return refuse(withoutExceptionId(e.what()));
  } catch (const std::bad_alloc&) {
    return refuse("document too large for memory");
  }
}

JsonValue JsonValue::child(const Json& member) const {
  // Aliasing: the handle points at the member and owns the whole document.
  return JsonValue(std::shared_ptr<const Json>(node_, &member));
}

// An empty handle and a JSON null look alike here; has() tells an absent member from a null one.
bool JsonValue::isNull() const { return !node_ || node_->is_null(); }
bool JsonValue::isBool() const { return node_ && node_->is_boolean(); }
bool JsonValue::isNumber() const { return node_ && node_->is_number(); }
bool JsonValue::isString() const { return node_ && node_->is_string(); }
bool JsonValue::isArray() const { return node_ && node_->is_array(); }
bool JsonValue::isObject() const { return node_ && node_->is_object(); }

// The kind is tested first because the library gives a size of 1 for a string or a number.
std::size_t JsonValue::count() const { return isArray() || isObject() ? node_->size() : 0; }

const Json* JsonValue::member(std::string_view name) const {
  if (!isObject()) return nullptr;
  for (const auto& [key, value] : node_->get_ref<const Json::object_t&>())
    if (key == name) return &value;
  return nullptr;
}

JsonValue JsonValue::operator[](std::string_view name) const {
  const Json* found = member(name);
  return found ? child(*found) : JsonValue();
}

bool JsonValue::has(std::string_view name) const { return member(name) != nullptr; }

JsonValue JsonValue::at(std::size_t position) const {
  if (isObject()) {
    // ordered_json stores members as a sequence of pairs, so in {"b":1,"a":2} position 1 is the 2.
    const auto& members = node_->get_ref<const Json::object_t&>();
    return position < members.size() ? child((members.begin() + static_cast<std::ptrdiff_t>(position))->second) : JsonValue();
  }
  if (isArray()) {
    const auto& elements = node_->get_ref<const Json::array_t&>();
    return position < elements.size() ? child(elements[position]) : JsonValue();
  }
  return {};
}

std::string JsonValue::text() const {
  if (isNull()) return {};
  if (isString()) return node_->get_ref<const std::string&>();
  // Indent -1 means one line; non-ASCII text stays as UTF-8, and invalid UTF-8 is replaced instead
  // of throwing.
  return node_->dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace fl::net
