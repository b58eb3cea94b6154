/*
 * Gives the Admob banner its on-screen size and keeps the hidden flag that decides whether an
 * arriving ad appears by itself. A load goes out through AdBase::load and its result comes back to
 * handleLoadResult, which acts on that flag.
 */
#include "platform/adsdk/Admob.h"

namespace fl::adsdk::admob {

namespace {

// Width 0: the full screen width.
BannerShown bannerFor(AdSize size, AdPosition position) {
  BannerShown shown{std::string(sizeWord(size)), std::string(positionWord(position))};
  switch (size) {
    case AdSize::Banner: shown.widthDp = 320, shown.heightDp = 50; break;
    case AdSize::MediumRectangle: shown.widthDp = 300, shown.heightDp = 250; break;
    case AdSize::SmartBanner: shown.widthDp = 0, shown.heightDp = 50; break;
  }
  return shown;
}

}  // namespace

BannerView::BannerView(detail::Passkey key, std::weak_ptr<detail::HubCore> core, std::string adUnitId,
                       AdSize size, AdPosition position)
    : AdBase(key, std::move(core), Network::Admob, AdKind::Banner, std::move(adUnitId)),
      size_(size),
      position_(position) {}

void BannerView::loadAd(const AdRequest& request) { load(request); }

void BannerView::show() {
  if (gone()) return;
  hidden_ = false;
  // Without a loaded ad only the flag changes, and handleLoadResult puts the banner up later.
  if (loaded() && !onScreen()) putBannerOnScreen();
}

void BannerView::hide() {
  if (gone()) return;
  // Set even when nothing is on screen, so that a load still pending does not bring the banner up.
  hidden_ = true;
  leaveScreen();
}

void BannerView::destroy() { retire(); }

void BannerView::handleLoadResult(bool filled, const std::string& message) {
  // On screen before the event, so an onAdLoaded handler that calls hide() or destroy() has the
  // last word.
  if (filled && !hidden_) putBannerOnScreen();
  AdBase::handleLoadResult(filled, message);
}

std::optional<BannerShown> BannerView::bannerShown() const { return bannerFor(size_, position_); }

}  // namespace fl::adsdk::admob
