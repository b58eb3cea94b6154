// The ad requests the screens make, answered by the ad mediator (ads/Ads.h),
// which announces itself here when it becomes the live one. core/ and the
// screens reach the mediator only through this interface.
#pragma once

#include "platform/engine/Handle.h"

class AdRequests {
 public:
  virtual void showVideo() = 0;
  virtual void showLoadingBanner() = 0;
  virtual void hideLoadingBanner() = 0;
  virtual void rateUs() = 0;
  virtual void moreGames() = 0;
  virtual void removeAds() = 0;

  // The live mediator, or nullptr when this run has none.
  static AdRequests* live();
  // The live mediator for a request that needs one: without it the request
  // fails with a MissingReference, as a reference to it would.
  static AdRequests& required();

 protected:
  ~AdRequests() = default;
  // Makes these requests the live ones for as long as owner lives.
  static void becomeLive(AdRequests& requests, const fl::Handled& owner);
};
