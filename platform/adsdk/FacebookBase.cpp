// Facebook words and what every Facebook ad shares.
#include "platform/adsdk/Facebook.h"

namespace fl::adsdk::facebook {

std::string_view positionWord(AdPosition position) {
  switch (position) {
    case AdPosition::CUSTOM: return "custom";
    case AdPosition::TOP: return "top";
    case AdPosition::BOTTOM: return "bottom";
  }
  return "unknown";
}

void AdBase::load() { startLoad(); }

// Asked once before each event is raised. A retired ad drops the event silently; an ad without
// owner_ drops it too but counts it as undelivered, so a spare call would distort that counter.
bool AdBase::deliverable() {
  if (gone()) return false;
  if (!owner_) {
    countUndelivered();
    return false;
  }
  return true;
}

void AdBase::handleLoadResult(bool filled, const std::string& message) {
  if (!deliverable()) return;
  if (filled) {
    onLoaded.raise();
  } else {
    onError.raise(message);
  }
}

void AdBase::handleShown() {
  if (deliverable()) onImpression.raise();
}

void AdBase::handleClick() {
  if (deliverable()) onClick.raise();
}

// FullScreenAd's override calls this first, then clears the events it adds.
void AdBase::dropHandlers() {
  onLoaded.clear();
  onError.clear();
  onImpression.clear();
  onClick.clear();
}

}  // namespace fl::adsdk::facebook
