// Admob words, requests and the load events every Admob ad shares.
#include "platform/adsdk/Admob.h"

namespace fl::adsdk::admob {

std::string_view positionWord(AdPosition position) {
  switch (position) {
    case AdPosition::Top: return "top";
    case AdPosition::Bottom: return "bottom";
    case AdPosition::TopLeft: return "top left";
    case AdPosition::TopRight: return "top right";
    case AdPosition::BottomLeft: return "bottom left";
    case AdPosition::BottomRight: return "bottom right";
    case AdPosition::Center: return "center";
  }
  return "unknown";
}

AdRequest::Builder& AdRequest::Builder::addKeyword(std::string keyword) {
  request_.keywords_.push_back(std::move(keyword));
  return *this;
}

AdRequest::Builder& AdRequest::Builder::addTestDevice(std::string deviceId) {
  request_.testDevices_.push_back(std::move(deviceId));
  return *this;
}

AdRequest::Builder& AdRequest::Builder::addExtra(std::string key, std::string value) {
  // A key added twice keeps its last value, whereas keywords and test devices keep duplicates in
  // the order they were added.
  request_.extras_[std::move(key)] = std::move(value);
  return *this;
}

void AdBase::load(const AdRequest& request) {
  // Tested before the request is stored, so a destroyed ad keeps the request of its last real
  // load.
  if (gone()) return;
  lastRequest_ = request;
  startLoad();
}

void AdBase::handleLoadResult(bool filled, const std::string& message) {
  if (filled) {
    onAdLoaded.raise();
  } else {
    onAdFailedToLoad.raise(message);
  }
}

// Overrides call this and clear their own events too. Clearing during a raise is allowed: raise()
// walks a copy but looks each handler up again, so if the first of three handlers clears the list,
// the other two are not called.
void AdBase::dropHandlers() {
  onAdLoaded.clear();
  onAdFailedToLoad.clear();
}

}  // namespace fl::adsdk::admob
