#include "platform/adsdk/Facebook.h"

namespace fl::adsdk::facebook {

AdView::AdView(detail::Passkey key, std::weak_ptr<detail::HubCore> core, std::string placementId, AdSize size)
    : AdBase(key, std::move(core), Network::Facebook, AdKind::Banner, std::move(placementId)), size_(size) {}

bool AdView::show(AdPosition position) {
  if (!loaded()) return false;
  position_ = position;
  // Showing again moves the view and brings it to the top.
  leaveScreen();
  return putBannerOnScreen();
}

// The three sizes span the screen's width.
std::optional<BannerShown> AdView::bannerShown() const {
  BannerShown shown{std::string(sizeWord(size_)), std::string(positionWord(position_.value_or(AdPosition::TOP)))};
  switch (size_) {
    case AdSize::BANNER_HEIGHT_50: shown.heightDp = 50; break;
    case AdSize::BANNER_HEIGHT_90: shown.heightDp = 90; break;
    case AdSize::RECTANGLE_HEIGHT_250: shown.heightDp = 250; break;
  }
  return shown;
}

}  // namespace fl::adsdk::facebook
