/*
 * Turns the network, state, show-result and verdict enums into fixed lower-case words and, for all
 * but the state, back again. The reverse lookups compare against toWord itself, so each spelling
 * lives only in its switch. Each lookup loops over a hand-written list, though, so a new
 * enumerator needs both a case in the switch and a place in that list.
 */
#include "platform/adsdk/AdTypes.h"

namespace fl::adsdk {

std::string_view toWord(Network network) {
  switch (network) {
    case Network::Admob: return "admob";
    case Network::Facebook: return "facebook";
    case Network::Varko: return "varko";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "unknown";
}

std::string_view toWord(AdState state) {
  switch (state) {
    case AdState::None: return "none";
    case AdState::Loading: return "loading";
    case AdState::Loaded: return "loaded";
    case AdState::Showing: return "showing";
  }
  return "unknown";
}

std::string_view toWord(varko::ShowResult result) {
  switch (result) {
    case varko::ShowResult::Failed: return "failed";
    case varko::ShowResult::Skipped: return "skipped";
    case varko::ShowResult::Finished: return "finished";
  }
  return "unknown";
}

std::optional<Network> networkFromWord(std::string_view word) {
  for (Network n : {Network::Admob, Network::Facebook, Network::Varko}) {
    // The match is exact and case-sensitive: "varko" is found on the third pass, while "Varko"
    // fails all three and gives nullopt.
    if (toWord(n) == word) return n;
  }
  return std::nullopt;
}

std::optional<varko::ShowResult> showResultFromWord(std::string_view word) {
  using varko::ShowResult;
  for (ShowResult r : {ShowResult::Failed, ShowResult::Skipped, ShowResult::Finished}) {
    if (toWord(r) == word) return r;
  }
  return std::nullopt;
}

std::string_view toWord(RewardVerdict verdict) {
  switch (verdict) {
    case RewardVerdict::Confirm: return "confirm";
    case RewardVerdict::Fail: return "fail";
    case RewardVerdict::Late: return "late";
  }
  return "unknown";
}

std::optional<RewardVerdict> rewardVerdictFromWord(std::string_view word) {
  for (RewardVerdict v : {RewardVerdict::Confirm, RewardVerdict::Fail, RewardVerdict::Late}) {
    if (toWord(v) == word) return v;
  }
  return std::nullopt;
}

}  // namespace fl::adsdk
