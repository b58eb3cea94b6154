#pragma once

// Read-only access to a parsed JSON document that keeps object members in
// the order of the text, because the game addresses members by position as
// well as by name. Lookups never throw: a missing member, a position out of
// range or the wrong kind of value gives a null value.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace fl::net {

class JsonDocument;

// Documents deeper than this are refused, so hostile input cannot exhaust
// the stack of whatever walks the tree.
inline constexpr std::size_t kMaxJsonDepth = 256;

// A cheap handle on one value of a document; it shares ownership of the
// document, so it stays valid however long it is kept.
class JsonValue {
 public:
  JsonValue() = default;  // null

  // The document, or nullopt with one line in *error (when given) saying
  // where the text is wrong.
  static std::optional<JsonDocument> parse(std::string_view text, std::string* error = nullptr);

  bool isNull() const;
  bool isBool() const;
  bool isNumber() const;
  bool isString() const;
  bool isArray() const;
  bool isObject() const;

  // Members of an object or elements of an array; 0 for anything else.
  std::size_t count() const;
  // Member by name; null when absent or when this is not an object.
  JsonValue operator[](std::string_view name) const;
  // True for a present member, even one whose value is null.
  bool has(std::string_view name) const;
  // Member of an object by position (text order), element of an array;
  // null when out of range or when this is neither.
  JsonValue at(std::size_t position) const;
  // Content of a string; compact JSON of a number, a boolean, an array or an
  // object (1.5, true, {"a":1}); empty for null.
  std::string text() const;

 private:
  friend class JsonDocument;
  explicit JsonValue(std::shared_ptr<const nlohmann::ordered_json> node) : node_(std::move(node)) {}
  JsonValue child(const nlohmann::ordered_json& member) const;
  const nlohmann::ordered_json* member(std::string_view name) const;

  std::shared_ptr<const nlohmann::ordered_json> node_;  // shares the document's ownership
};

class JsonDocument {
 public:
  JsonValue root() const { return root_; }

 private:
  friend class JsonValue;
  explicit JsonDocument(JsonValue root) : root_(std::move(root)) {}
  JsonValue root_;
};

}  // namespace fl::net
