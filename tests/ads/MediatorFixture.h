// An engine with one ad mediator object carrying the three adapters, as the
// splash scene has it, and helpers for the simulated networks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/Ads.h"
#include "core/StoreKeys.h"
#include "platform/adsdk/AdHub.h"
#include "tests/support/TestEngine.h"

namespace fl::test {

class MediatorTest : public ::testing::Test {
 protected:
  // The simulated networks' load delay; one frame more makes sure it passed.
  static constexpr double kLoadDelay = 0.5 + TestEngine::kFrame;

  // An inactive mediator object with its adapters; configure, then start().
  Pine_Harbor::Ads& makeMediator(const std::string& name = "Ads", GameObject* parent = nullptr) {
    GameObject& o = t.object(name, parent, false);
    Pine_Harbor::Ads& ads = o.addComponent<Pine_Harbor::Ads>();
    o.addComponent<Admob::AdmobAds>();
    o.addComponent<Facebook::FacebookAds>();
    o.addComponent<VarkoAds::VarkoAdv>();
    ads.GP_Admob_App_Id = "test-admob-app";
    ads.GP_Admob_Banner = "test-admob-banner";
    ads.GP_Admob_Interstitial = "test-admob-inter";
    ads.GP_Admob_Rewarded = "test-admob-rewarded";
    ads.GP_FB_Banner = "test-fb-banner";
    ads.GP_FB_Interstitial = "test-fb-inter";
    ads.GP_FB_Rewarded = "test-fb-rewarded";
    ads.GP_Bundle_Id = "com.pineharbor.fireline";
    ads.GP_Varko_Id = "1234567";
    return ads;
  }
  // Activates the mediator and runs its first frame (creation, network start).
  Pine_Harbor::Ads& start(Pine_Harbor::Ads& ads) {
    ads.gameObject().setActive(true);
    t.step();
    return ads;
  }

  adsdk::AdHub& hub() { return t->ads(); }
  void removeAds(int value = 1) { t->store().setInt(keys::RemoveAds, value); }
  // Log lines written since mark, texts only.
  std::vector<std::string> linesSince(uint64_t mark) const { return t.logTexts(mark); }

  TestEngine t;
};

}  // namespace fl::test
