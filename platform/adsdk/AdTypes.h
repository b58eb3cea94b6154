// Words and counters shared by the three simulated ad networks and the hub.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fl::adsdk {

// A value and its word, in the one table a network keeps for its sizes.
template <class E>
struct Worded {
  E value;
  std::string_view word;
};
template <class E, std::size_t N>
constexpr std::string_view wordOf(const Worded<E> (&table)[N], E value) {
  for (const Worded<E>& w : table)
    if (w.value == value) return w.word;
  return "unknown";
}
template <class E, std::size_t N>
constexpr std::optional<E> valueOfWord(const Worded<E> (&table)[N], std::string_view word) {
  for (const Worded<E>& w : table)
    if (w.word == word) return w.value;
  return std::nullopt;
}
// "A, B, C": the words of a table, for messages.
template <class E, std::size_t N>
std::string wordList(const Worded<E> (&table)[N]) {
  std::string out;
  for (const Worded<E>& w : table) out += (out.empty() ? "" : ", ") + std::string(w.word);
  return out;
}

enum class Network : std::uint8_t { Admob, Facebook, Varko };
// Video: a Varko placement being shown.
enum class AdKind : std::uint8_t { Banner, Interstitial, Rewarded, Video };
// Ordered: when several objects of one kind live, the hub reports the highest.
enum class AdState : std::uint8_t { None, Loading, Loaded, Showing };

namespace varko {
// How a shown ad ended; the hub's close control takes it for every network
// (only a Finished rewarded video earns its reward).
enum class ShowResult : std::uint8_t { Failed, Skipped, Finished };
}  // namespace varko

// "admob", "facebook", "varko".
std::string_view toWord(Network network);
// "none", "loading", "loaded", "showing".
std::string_view toWord(AdState state);
// "failed", "skipped", "finished".
std::string_view toWord(varko::ShowResult result);
std::optional<Network> networkFromWord(std::string_view word);
std::optional<varko::ShowResult> showResultFromWord(std::string_view word);

// How the network's server answers the check of a watched rewarded video:
// it confirms at the close, refuses at the close, or confirms only after the
// close (one load delay later). A video not watched to its end is never
// confirmed.
enum class RewardVerdict : std::uint8_t { Confirm, Fail, Late };
// "confirm", "fail", "late".
std::string_view toWord(RewardVerdict verdict);
std::optional<RewardVerdict> rewardVerdictFromWord(std::string_view word);

// The server's answer for one show of a rewarded video (showId: the ad
// object's showId() at that show).
struct RewardCheck {
  Network network = Network::Admob;
  std::uint64_t showId = 0;
  bool confirmed = false;
};

// A banner on screen, as front ends draw it. widthDp 0 means the full
// screen width.
struct BannerShown {
  std::string size;      // admob "Normal" | "Medium" | "Smart"; facebook "Small" | "Medium" | "Large"
  std::string position;  // "top", "bottom right", ...
  int widthDp = 0;
  int heightDp = 0;
  friend bool operator==(const BannerShown&, const BannerShown&) = default;
};

// What happened to the ads of one network and kind since the hub was made.
struct KindStats {
  int created = 0;        // ad objects made (views, interstitials, videos)
  int refused = 0;        // views the network refused to make
  int loadsStarted = 0;
  int loadsSucceeded = 0;
  int loadsFailed = 0;
  int shows = 0;          // full-screen shows, banners put on screen, Varko shows
  int closes = 0;
  int clicks = 0;
  int abandoned = 0;      // ad screens destroyed without a close
  int disposals = 0;      // dispose() / destroy() of a live object
  int undelivered = 0;    // callbacks dropped because the object was never registered
  int nonPersonalised = 0;  // loads (Varko: shows) started while the network was told not to personalise
};

}  // namespace fl::adsdk
