/*
 * Reads the ad settings from the run's settings afresh on each call, falling back to the default
 * where a key is absent.
 */
#include "ads/AdSettings.h"

#include <cmath>

namespace adSettings {

double interstitialMinGap(const fl::Settings& settings) {
  const double gap = settings.getNumber(InterstitialMinGapKey, 0.0);
  // isfinite also turns away infinity, which would pass gap > 0 and then cap every interstitial
  // after the first.
  return std::isfinite(gap) && gap > 0 ? gap : 0.0;
}

bool verifyRewards(const fl::Settings& settings) { return settings.getBool(VerifyRewardsKey, false); }

bool consentRequired(const fl::Settings& settings) { return settings.get(ConsentKey, ConsentOff) == ConsentRequired; }

}  // namespace adSettings
