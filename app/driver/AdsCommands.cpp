// The simulated ad networks: what they show and hold, their fill, and the
// player's close of a shown ad.
#include "app/driver/Command.h"
#include "platform/adsdk/AdHub.h"

namespace fl::app {

namespace {

Json networkJson(const adsdk::NetworkSnapshot& n) {
  Json j = Json::object();
  j["banner"] = n.banner ? Json{{"size", n.banner->size}, {"position", n.banner->position}} : Json(nullptr);
  j["interstitial"] = std::string(adsdk::toWord(n.interstitial));
  j["rewarded"] = std::string(adsdk::toWord(n.rewarded));
  return j;
}

Json ads(DriverContext& ctx, const CommandArgs&) {
  // A run that has not touched the ads has none: report that without
  // starting the networks.
  const adsdk::Snapshot s = ctx.engine.hasAds() ? ctx.engine.ads().snapshot() : adsdk::Snapshot{};
  Json value = Json::object();
  value["admob"] = networkJson(s.admob);
  value["facebook"] = networkJson(s.facebook);
  value["varko"] = Json{{"video", s.varko.video},
                        {"video1", s.varko.video1},
                        {"rewardedVideo", s.varko.rewardedVideo},
                        {"showing", s.varko.showing.empty() ? Json(nullptr) : Json(s.varko.showing)}};
  Json a = okAnswer();
  a["value"] = std::move(value);
  return a;
}

Json adsFill(DriverContext& ctx, const CommandArgs& args) {
  const std::optional<adsdk::Network> network = adsdk::networkFromWord(args.text("network"));
  if (!network) args.refuse("network", "\"admob\", \"facebook\" or \"varko\"");
  const bool fill = args.flag("fill");
  std::optional<std::string> placement;
  if (args.has("placement")) {
    if (*network != adsdk::Network::Varko) throw CommandError("ads.fill: \"placement\" is for varko only");
    placement = args.text("placement");
    bool known = false;
    for (std::string_view p : adsdk::varko::kPlacements) known = known || p == *placement;
    if (!known) args.refuse("placement", "\"video\", \"video1\" or \"rewardedVideo\"");
  }
  // The game's ad code finds the networks with this fill when it starts them.
  adsdk::AdHub& hub = ctx.engine.ads();
  if (placement) hub.setVarkoReady(*placement, fill);
  else hub.setFill(*network, fill);
  return okAnswer();
}

Json adsClose(DriverContext& ctx, const CommandArgs& args) {
  const std::string word = args.text("result", "finished");
  const std::optional<adsdk::varko::ShowResult> result = adsdk::showResultFromWord(word);
  if (!result) args.refuse("result", "\"finished\", \"skipped\" or \"failed\"");
  if (!ctx.engine.hasAds() || !ctx.engine.ads().closeShowing(*result)) throw CommandError("ads.close: no ad is showing");
  return okAnswer();
}

// How the networks' servers answer the rewarded videos closed from now on.
Json adsVerdict(DriverContext& ctx, const CommandArgs& args) {
  const std::optional<adsdk::RewardVerdict> verdict = adsdk::rewardVerdictFromWord(args.text("verdict"));
  if (!verdict) args.refuse("verdict", "\"confirm\", \"fail\" or \"late\"");
  ctx.engine.ads().setRewardVerdict(*verdict);
  return okAnswer();
}

// Whether each network may personalise its next loads (the player's consent).
Json adsPersonalised(DriverContext& ctx, const CommandArgs&) {
  Json value = Json::object();
  for (adsdk::Network n : {adsdk::Network::Admob, adsdk::Network::Facebook, adsdk::Network::Varko})
    value[std::string(adsdk::toWord(n))] = !ctx.engine.hasAds() || ctx.engine.ads().personalised(n);
  Json a = okAnswer();
  a["value"] = std::move(value);
  return a;
}

}  // namespace

void addAdsCommands(CommandTable& table) {
  table["ads"] = {{}, ads};
  table["ads.fill"] = {{"network", "fill", "placement"}, adsFill, Effect::Acts};
  table["ads.close"] = {{"result"}, adsClose, Effect::Acts};
  table["ads.verdict"] = {{"verdict"}, adsVerdict, Effect::Acts};
  table["ads.personalised"] = {{}, adsPersonalised};
}

}  // namespace fl::app
