// The run settings (`--setting KEY=VALUE`) of the ads beyond their scene
// configuration; the command line's table of settings (app/cli) says what
// each takes and means. Each default keeps the game as it was without them:
// no cap between interstitials, rewards paid without a server's word, no
// consent step.
#pragma once

#include <string_view>

#include "platform/engine/Settings.h"

namespace adSettings {

inline constexpr std::string_view InterstitialMinGapKey = "ads.interstitialMinGap";
inline constexpr std::string_view VerifyRewardsKey = "ads.verifyRewards";
inline constexpr std::string_view ConsentKey = "ads.consent";
inline constexpr std::string_view ConsentOff = "off";
inline constexpr std::string_view ConsentRequired = "required";

// Seconds; a value that is not a number of 0 or more reads as 0.
double interstitialMinGap(const fl::Settings& settings);
bool verifyRewards(const fl::Settings& settings);
// Only the exact word "required" turns the consent step on.
bool consentRequired(const fl::Settings& settings);

}  // namespace adSettings
