// Named media: pictures, audio clips and materials. Headless they are only
// names and a few values; the window front end draws and plays them.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/FieldTraits.h"
#include "platform/base/Math.h"

namespace fl {

// A picture by name (a generated or shipped texture the front end knows).
struct Sprite {
  std::string name;
  bool isSet() const { return !name.empty(); }
  friend bool operator==(const Sprite&, const Sprite&) = default;
};

struct AudioClip {
  std::string name;
  bool isSet() const { return !name.empty(); }
  friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

struct Material {
  std::string name;
  Color color = Color::white();
  std::string texture;  // picture name; empty: plain colour
  Vec2 textureOffset{};
  Vec2 textureScale{1, 1};
  friend bool operator==(const Material&, const Material&) = default;
};
using MaterialRef = std::shared_ptr<Material>;

namespace detail {
template <class T>
struct NamedAssetTraits {
  static constexpr const char* kind = "name";
  static Value toValue(const T& t) { return t.isSet() ? Value(t.name) : Value(); }
  static void hash(StateHash& h, const T& t) { h.text(t.name); }
  static void check(const Value& v) {
    if (!v.isNull()) (void)v.asString();
  }
  static void fromValue(T& out, const Value& v, const SetContext&) { out.name = v.isNull() ? "" : v.asString(); }
};
}  // namespace detail

template <>
struct FieldTraits<Sprite> : detail::NamedAssetTraits<Sprite> {};
template <>
struct FieldTraits<AudioClip> : detail::NamedAssetTraits<AudioClip> {};

template <>
struct FieldTraits<MaterialRef> {
  static constexpr const char* kind = "material";
  static Value toValue(const MaterialRef& m) { return m ? Value(m->name) : Value(); }
  static void hash(StateHash& h, const MaterialRef& m) {
    h.word(m != nullptr);
    if (m) h.text(m->name);
  }
  static void check(const Value& v) {
    if (v.isNull() || v.isString()) return;
    if (const Link* l = v.link(); l && l->kind == Link::Kind::Material) return;
    throw BadValue(std::string("expected a material {\"material\": name}, got ") + v.kindName());
  }
  static void fromValue(MaterialRef& out, const Value& v, const SetContext& ctx) {
    check(v);
    if (v.isNull()) out = nullptr;
    else out = ctx.resolveMaterial(v.isString() ? v.asString() : v.link()->id);
  }
};

}  // namespace fl
