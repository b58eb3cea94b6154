/*
 * Keeps a component's onEnable and onDisable calls paired while its flag changes; inactive or
 * destroyed owners get no callback.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"

namespace fl {

const std::string& Component::className() const { return info_->name; }

void Component::setEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  Engine& eng = engine();
  // Refreshed ahead of the early return, so the update flag follows enabled_ even while the owner
  // is inactive.
  eng.runStateChanged(*this);
  if (!owner_->activeInHierarchy() || owner_->destroyed()) return;
  if (e) {
    if (!awoken_) {
      eng.awakeComponent(*this);
    } else if (!enableNotified_) {
      enableNotified_ = true;
      eng.guard(this, "onEnable", [this] { onEnable(); });
    }
    eng.objectActivated(*owner_);  // notes the pending start
  } else if (enableNotified_) {
    enableNotified_ = false;
    eng.guard(this, "onDisable", [this] { onDisable(); });
  }
}

}  // namespace fl
