// The run settings (`--setting KEY=VALUE`) of the ads beyond their scene
// configuration. Each default keeps the game as it was without them:
//
//   ads.interstitialMinGap  number, default 0    seconds of play between two
//                                                interstitials; 0: no cap
//   ads.verifyRewards       on/off, default off  a rewarded video pays only
//                                                once its network's server
//                                                confirmed it
//   ads.consent             off/required, default off
//                                                required: the player chooses
//                                                on personalised ads before
//                                                any network starts
#pragma once

#include <string>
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
// What is wrong with the three settings as given, one text per bad value
// ("" when all are good); the mediator logs it once at its start.
std::string problems(const fl::Settings& settings);

}  // namespace adSettings
