/*
 * Gives access to the referenced template; name() goes through asset(), so it throws when unset
 * too.
 */
#include "platform/engine/Template.h"

namespace fl {

const std::string& TemplateRef::name() const { return asset().name; }

const TemplateAsset& TemplateRef::asset() const {
  if (!asset_) throw MissingReference("the template is not set");
  return *asset_;
}

}  // namespace fl
