#include "ads/AdSettings.h"

#include <cmath>

namespace adSettings {

namespace {

bool isOnOff(const std::string& v) {
  for (const char* word : {"1", "true", "yes", "on", "0", "false", "no", "off"})
    if (v == word) return true;
  return false;
}

}  // namespace

double interstitialMinGap(const fl::Settings& settings) {
  const double gap = settings.getNumber(InterstitialMinGapKey, 0.0);
  return std::isfinite(gap) && gap > 0 ? gap : 0.0;
}

bool verifyRewards(const fl::Settings& settings) { return settings.getBool(VerifyRewardsKey, false); }

bool consentRequired(const fl::Settings& settings) { return settings.get(ConsentKey, ConsentOff) == ConsentRequired; }

std::string problems(const fl::Settings& settings) {
  std::string out;
  auto add = [&out](std::string_view key, const std::string& value, const char* wanted) {
    out += (out.empty() ? "" : "; ") + std::string(key) + " = \"" + value + "\" is not " + wanted;
  };
  if (settings.has(InterstitialMinGapKey)) {
    const std::string v = settings.get(InterstitialMinGapKey, "");
    const double gap = settings.getNumber(InterstitialMinGapKey, std::nan(""));
    if (!std::isfinite(gap) || gap < 0) add(InterstitialMinGapKey, v, "a number of seconds of 0 or more (no cap is used)");
  }
  if (settings.has(VerifyRewardsKey) && !isOnOff(settings.get(VerifyRewardsKey, "")))
    add(VerifyRewardsKey, settings.get(VerifyRewardsKey, ""), "on or off (off is used)");
  if (settings.has(ConsentKey)) {
    const std::string v = settings.get(ConsentKey, "");
    if (v != ConsentOff && v != ConsentRequired) add(ConsentKey, v, "off or required (off is used)");
  }
  return out;
}

}  // namespace adSettings
