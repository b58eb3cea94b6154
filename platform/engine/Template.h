// Templates: object trees in a scene file that code copies at run time.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/FieldTraits.h"
#include "platform/engine/SceneAsset.h"

namespace fl {

// Shares ownership of a template asset that it cannot modify. A default one is unset, so test
// isSet() before calling name() or asset().
class TemplateRef {
 public:
  TemplateRef() = default;
  TemplateRef(std::shared_ptr<const TemplateAsset> asset) : asset_(std::move(asset)) {}
  bool isSet() const { return asset_ != nullptr; }
  const std::string& name() const;
  const TemplateAsset& asset() const;  // throws MissingReference when unset
  const std::shared_ptr<const TemplateAsset>& shared() const { return asset_; }

 private:
  std::shared_ptr<const TemplateAsset> asset_;
};

template <>
struct FieldTraits<TemplateRef> {
  static constexpr const char* kind = "template";
  static Value toValue(const TemplateRef& t) { return t.isSet() ? Value(t.name()) : Value(); }
  static void hash(StateHash& h, const TemplateRef& t) {
    // The flag goes first, so an unset reference still feeds a word and differs from a set one.
    h.word(t.isSet());
    if (t.isSet()) h.text(t.name());
  }
  // Looks only at the shape of the value; whether a template of that name exists is left to
  // fromValue's resolver.
  static void check(const Value& v) {
    if (v.isNull() || v.isString()) return;
    if (const Link* l = v.link(); l && l->kind == Link::Kind::Template) return;
    throw BadValue(std::string("expected a template {\"template\": name}, got ") + v.kindName());
  }
  static void fromValue(TemplateRef& out, const Value& v, const SetContext& ctx) {
    // Once this passes, a value that is neither null nor a string must be a template link, so
    // link() below is not null.
    check(v);
    if (v.isNull()) out = {};
    else out = ctx.resolveTemplate(v.isString() ? v.asString() : v.link()->id);
  }
};

}  // namespace fl
