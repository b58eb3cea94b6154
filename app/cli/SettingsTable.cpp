/*
 * Keeps one table of run settings and uses it both to judge a KEY=VALUE pair and to print the
 * settings as Markdown. A pair is checked by finding its row, then testing the value against the
 * row's kind; a failure becomes a sentence naming the wanted form, or the nearest keys when no row
 * matches. Nothing here stores or applies a value. Several defaults are read from the settings
 * objects and constants of the code that owns them, so the printed table follows those.
 */
#include "app/cli/SettingsTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>

#include "ads/AdSettings.h"
#include "ads/CrossPromoGoogleSheet.h"
#include "ads/StorePages.h"
#include "controls/LayoutTools.h"
#include "menus/LevelSelectionChooser.h"
#include "platform/adsdk/AdHub.h"
#include "platform/kits/dailyrewards/RewardCalendar.h"
#include "platform/net/AddressCheck.h"
#include "platform/net/WebSettings.h"

namespace fl::app {

namespace {

// Up to 15 significant digits with trailing zeros dropped: 10.0 gives "10" and 0.5 gives "0.5".
// Whole values below 10^15 stay free of an exponent, and the longest result fits the 32 bytes.
std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", v);
  return text;
}

std::string kindName(const SettingInfo& s) {
  switch (s.kind) {
    case SettingKind::Address: return "address";
    case SettingKind::Text: return "text";
    case SettingKind::Number: return "number";
    case SettingKind::Whole: return "whole number";
    case SettingKind::Bool: return "true/false";
    // A choice shows its words as stored, so the type column reads "off/required".
    case SettingKind::Choice: return std::string(s.words);
  }
  return "text";
}

// What a value of the kind looks like, for the refusal.
std::string kindWanted(const SettingInfo& s) {
  switch (s.kind) {
    case SettingKind::Address: return "an http or https address";
    case SettingKind::Text: return "text";
    case SettingKind::Number: return "a number of 0 or more";
    case SettingKind::Whole: return "a whole number of 0 or more";
    case SettingKind::Bool: return "true or false";
    case SettingKind::Choice: {
      std::string out(s.words);
      // The next search starts where " or " was just written; that text holds no slash, so the
      // loop moves on and ends. "classic/generated" becomes "classic or generated".
      for (size_t at = out.find('/'); at != std::string::npos; at = out.find('/', at)) out.replace(at, 1, " or ");
      return out;
    }
  }
  return "text";
}

bool parsesAsNumber(std::string_view text, double& out) {
  // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
  const std::string copy(text);
  char* end = nullptr;
  out = std::strtod(copy.c_str(), &end);
  // The whole text must be used up, so "5s" is refused, as is empty text. The finite test turns
  // away "inf", "nan" and an overflowing "1e999"; "-1" fails the last test.
  return !copy.empty() && end && *end == '\0' && std::isfinite(out) && out >= 0;
}

// The readers (Settings::getBool) take these words.
bool isBoolWord(std::string_view v) {
  // The match is exact and case-sensitive: "on" passes, "On" does not.
  for (std::string_view w : {"1", "true", "yes", "on", "0", "false", "no", "off"})
    if (v == w) return true;
  return false;
}

// Compares whole words between slashes, so "class" does not match "classic". For "off/required"
// the first pass looks at positions 0 to 2, the second starts at 4.
bool isOneOf(std::string_view words, std::string_view value) {
  for (size_t from = 0;;) {
    const size_t to = words.find('/', from);
    // On the last word `to` is npos and the length is huge; substr cuts it at the end of the text.
    if (words.substr(from, to - from) == value) return true;
    if (to == std::string_view::npos) return false;
    from = to + 1;
  }
}

bool fits(const SettingInfo& s, std::string_view value) {
  double n = 0;
  switch (s.kind) {
    case SettingKind::Address: return net::refusalOf(value).empty();
    case SettingKind::Text: return true;
    case SettingKind::Number: return parsesAsNumber(value, n);
    // Wholeness is judged by value, not spelling: "3.0" and "1e3" pass, "2.5" does not.
    case SettingKind::Whole: return parsesAsNumber(value, n) && n == std::floor(n);
    case SettingKind::Bool: return isBoolWord(value);
    case SettingKind::Choice: return isOneOf(s.words, value);
  }
  // Reached only by a kind outside the enum's named values, which is refused.
  return false;
}

// Counts the fewest single-character inserts, deletes and replacements that turn a into b, keeping
// one row instead of a full grid. After pass i, row[j] is the distance from the first i characters
// of a to the first j of b. "web.verifyTLS" is 2 away from "web.verifyTls".
size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), size_t{0});
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // The old row[j] must be saved before it is overwritten: it is the diagonal neighbour of the
      // next column.
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string closestKeys(std::string_view key) {
  std::vector<std::pair<size_t, std::string_view>> ranked;
  for (const SettingInfo& s : knownSettings()) ranked.emplace_back(editDistance(key, s.key), s.key);
  // A stable sort leaves equally distant keys in table order, so the same typo gives the same
  // suggestions each time.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // The closest key, and up to two more nearly as close.
  std::string out;
  // The cut-off is relative to the best match: if that is 3 edits away, keys up to 5 away may join
  // it. However poor the best match is, it is still named.
  for (size_t i = 0; i < ranked.size() && i < 3 && ranked[i].first <= ranked[0].first + 2; ++i)
    out += (i ? ", " : "") + std::string(ranked[i].second);
  return out;
}

}  // namespace

// Built on the first call and kept for the rest of the program, so callers may hold the reference
// and the views in its rows. The row order is also the order of the Markdown table.
const std::vector<SettingInfo>& knownSettings() {
  static const std::vector<SettingInfo> table = [] {
    // Default-constructed only to read the defaults out of them; changing a default in those types
    // changes the table too.
    const net::WebSettings web;
    const adsdk::AdHubSettings ads;
    return std::vector<SettingInfo>{
        {storePages::HostKey, SettingKind::Address, std::string(storePages::HostDefault),
         "store host for the rating, developer and promoted-game pages"},
        {storePages::DeveloperIdKey, SettingKind::Text, std::string(storePages::DeveloperIdDefault),
         "numeric developer id of the first developer account (more-games page)"},
        {storePages::DeveloperNameKey, SettingKind::Text, std::string(storePages::DeveloperNameDefault),
         "developer name of the second account (spaces become `+`)"},
        {CrossPromoGoogleSheet::kSheetHostSetting, SettingKind::Address,
         std::string(CrossPromoGoogleSheet::kDefaultSheetHost), "host of the published spreadsheet feed"},
        {CrossPromoGoogleSheet::kProbeUrlSetting, SettingKind::Address,
         std::string(CrossPromoGoogleSheet::kDefaultProbeUrl),
         "connectivity probe page; its first 80 characters must hold the marker"},
        {CrossPromoGoogleSheet::kProbeMarkerSetting, SettingKind::Text,
         std::string(CrossPromoGoogleSheet::kDefaultProbeMarker), "text the probe page must contain"},
        {LevelSelectionChooser::kSetting, SettingKind::Choice, "classic",
         "`generated` shows the generated level-selection screen instead", "classic/generated"},
        {kits::RewardCalendar::kTodaySetting, SettingKind::Whole, "the local date",
         "day number the daily-rewards calendar takes as today (tests, QA)"},
        {"web.connectTimeout", SettingKind::Number, number(web.connectTimeoutSeconds),
         "seconds to connect, for every web request"},
        {"web.totalTimeout", SettingKind::Number, number(web.totalTimeoutSeconds), "seconds for a whole web request"},
        {"web.maxBodyBytes", SettingKind::Whole, number(static_cast<double>(web.maxBodyBytes)),
         "largest body accepted; a larger one fails the download"},
        {"web.verifyTls", SettingKind::Bool, web.verifyTls ? "true" : "false", "certificate checks"},
        {"ads.loadDelay", SettingKind::Number, number(ads.loadDelaySeconds),
         "seconds the simulated ad networks take to load an ad"},
        {adSettings::InterstitialMinGapKey, SettingKind::Number, "0",
         "seconds of play (unscaled time) between two interstitials; a request sooner is skipped with one log line "
         "and still moves the sequence on; 0: no cap"},
        {adSettings::VerifyRewardsKey, SettingKind::Bool, "off",
         "`on`: a rewarded video pays only once its network's server confirmed it (at the close or later); an "
         "unconfirmed one pays nothing and the log says why"},
        {adSettings::ConsentKey, SettingKind::Choice, std::string(adSettings::ConsentOff),
         "`required`: a first-launch dialog asks whether ads may be personalised before any ad network starts; no "
         "ad is requested before the choice, requests after a decline are marked not personalised, the choice is "
         "stored (\"adsConsent\") and can be changed under Settings - Ad choices. **A release for regions that "
         "require consent for personalised ads (the EU and the UK among them) sets `ads.consent=required`.**",
         "off/required"},
        {layoutTools::Key, SettingKind::Bool, "off",
         "`on`: the customization panel also sets each control's size (a slider, or a pinch with two fingers on the "
         "control: 50% to 200%) and opacity (20% to 100%), saves the layout to three slots and loads it back, and "
         "anchors a dropped control to its nearest screen edge or corner so that it keeps its distance to it on "
         "another screen shape"},
    };
  }();
  return table;
}

// An empty result means accepted. For "web.verifyTls" with "maybe" it returns "setting
// web.verifyTls takes true or false, got 'maybe'".
std::string settingRefusal(std::string_view key, std::string_view value) {
  const auto& table = knownSettings();
  auto it = std::find_if(table.begin(), table.end(), [key](const SettingInfo& s) { return s.key == key; });
  if (it == table.end()) return "unknown setting '" + std::string(key) + "'; did you mean " + closestKeys(key) + "?";
  if (fits(*it, value)) return {};
  return "setting " + std::string(key) + " takes " + kindWanted(*it) + ", got '" + std::string(value) + "'";
}

// Cells are written unescaped, so a "|" in a row's text would start an extra column.
std::string settingsMarkdown() {
  std::string out = "| key | type | default | meaning |\n|---|---|---|---|\n";
  for (const SettingInfo& s : knownSettings()) {
    // This default describes a value rather than being one, so it gets no backticks. The text must
    // stay equal to the one in the table row, or the row gains them.
    const bool literal = s.defaultText != "the local date";
    out += "| `" + std::string(s.key) + "` | " + kindName(s) + " | " +
           (literal ? "`" + s.defaultText + "`" : s.defaultText) + " | " + std::string(s.meaning) + " |\n";
  }
  return out;
}

}  // namespace fl::app
