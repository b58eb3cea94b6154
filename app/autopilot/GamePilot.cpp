/*
 * Plays one level at a time through the game's own buttons and decides whether to replay, go on or
 * stop the run. enter() resets the state of a play, then frame() is called before each engine
 * frame and deals with whatever is on screen: an ad, the end of the level, the briefing or the
 * pause panel. Only when none of these needs attention does the level pilot get the turn. Lost
 * plays and plays given up share one loss count per level, which is checked against the allowed
 * replays.
 */
#include "app/autopilot/GamePilot.h"

#include "gameplay/GameManager.h"
#include "gameplay/MissionUI.h"
#include "platform/adsdk/AdHub.h"

namespace fl::app::autopilot {

namespace {

// Seconds between taps on the game's panels: after a tap at 10.0 the next may come at 10.5.
constexpr double kGameTapGap = 0.5;

// Names the first full-screen ad found, in the order varko, admob, facebook; an empty string means
// none is showing.
std::string showingAd(const adsdk::Snapshot& s) {
  auto fullScreen = [](const adsdk::NetworkSnapshot& n, const char* name) -> std::string {
    if (n.interstitial == adsdk::AdState::Showing) return std::string(name) + " interstitial";
    if (n.rewarded == adsdk::AdState::Showing) return std::string(name) + " rewarded video";
    return {};
  };
  if (!s.varko.showing.empty()) return "varko " + s.varko.showing;
  std::string a = fullScreen(s.admob, "admob");
  return a.empty() ? fullScreen(s.facebook, "facebook") : a;
}

}  // namespace

GamePilot::GamePilot(Engine& engine, Fingers& fingers, ControlFeed& controls, EventLog& log, const PlayRules& rules)
    : engine_(engine), fingers_(fingers), controls_(controls), log_(log), rules_(rules),
      pilot_(engine, controls, fingers, log) {}

void GamePilot::enter(int level) {
  // Losses carry over when the same level is entered again, so replays add up; another level
  // starts from zero.
  if (level != level_) losses_ = 0;
  level_ = level;
  briefed_ = ended_ = leaving_ = counted_ = false;
  // Negative means the play's clock has not started; frame() starts it once the briefing is out of
  // the way.
  playStart_ = -1;
  nextTap_ = 0;
  pilot_.begin(level);
}

bool GamePilot::closeAd() {
  // An ad on screen covers the game: a player closes it first (after
  // watching a video to its end, which pays a rewarded one).
  if (!engine_.hasAds()) return false;
  const std::string ad = showingAd(engine_.ads().snapshot());
  if (ad.empty()) return false;
  engine_.ads().closeShowing(adsdk::varko::ShowResult::Finished);
  log_.say("ad closed (" + ad + ")");
  return true;
}

// The order of the checks is their priority. False ends the run, and why is set before each such
// return.
bool GamePilot::frame(Outcome outcome, std::string& why) {
  const double now = engine_.time().unscaledTime;
  if (closeAd()) {
    // The level pilot gets no turn on this path, so controls it left held would otherwise stay
    // held under the ad.
    controls_.releaseAll();
    return true;
  }
  GameManager* gm = GameManager::instance.get();
  if (!gm) return true;
  // The manager's flags may show the end before an outcome is known; play stops at once, while
  // counting in afterEnd waits for the outcome.
  if (outcome != Outcome::None || gm->isOver || gm->isCompleted) {
    if (!ended_) controls_.releaseAll();
    ended_ = true;
    return afterEnd(outcome, now, why);
  }
  // The briefing: accepted once a finger can reach its button (the cover
  // over the screen at the start takes the touches until it has faded).
  const bool briefingOpen = gm->pnMission.valid() && gm->pnMission->activeInHierarchy();
  // This branch does not return, so the checks below still run while the orders are open again.
  if (briefingOpen && briefed_) {
    // Opened again during play (to read the orders): read, then close it.
    if (now >= nextTap_ && fingers_.tap({"MissionUI", "btnCloseBriefing", std::nullopt})) nextTap_ = now + kGameTapGap;
  } else if (briefingOpen) {
    if (!briefed_ && now >= nextTap_ && fingers_.tap({"GameManager", "GoForMission", std::nullopt})) {
      std::string text;
      if (MissionUI* ui = engine_.findObjectOfType<MissionUI>(); ui && ui->txtMission.valid()) text = ui->txtMission->text;
      log_.level(level_, "briefing accepted: \"" + oneLine(text) + "\"");
      briefed_ = true;
      nextTap_ = now + kGameTapGap;
    }
    return true;
  }
  // Time spent waiting for the first briefing does not count towards secondsPerPlay.
  if (playStart_ < 0) playStart_ = now;
  // Paused (by the pilot giving up, or otherwise): leave the panel.
  if (gm->pnPause.valid() && gm->pnPause->activeInHierarchy()) {
    if (now >= nextTap_) {
      const bool tapped = leaving_ ? fingers_.tap({"GameManager", "btn_MainMenu", std::nullopt})
                                   : fingers_.tap({"GameManager", "btn_resume", std::nullopt});
      if (tapped) nextTap_ = now + kGameTapGap;
    }
    return true;
  }
  if (!leaving_ && now - playStart_ > rules_.secondsPerPlay) {
    log_.level(level_, "giving up this play after " + std::to_string(static_cast<int>(rules_.secondsPerPlay)) + " s");
    // With 2 replays allowed, the first two failed plays are tried again and the third ends the
    // run.
    if (++losses_ > rules_.replays) {
      why = "level " + std::to_string(level_) + " could not be won";
      return false;
    }
    ++replaysTotal_;
    leaving_ = true;
    controls_.releaseAll();
  }
  // Leaving takes several frames: pause is tapped here, then the branch above taps btn_MainMenu
  // once the panel is open. leaving_ stays set until enter(), which also keeps the time limit from
  // counting this play twice.
  if (leaving_) {
    if (now >= nextTap_ && fingers_.tap({"GameManager", "btn_pause", std::nullopt})) nextTap_ = now + kGameTapGap;
    return true;
  }
  pilot_.frame();
  return true;
}

bool GamePilot::afterEnd(Outcome outcome, double now, std::string& why) {
  // The outcome can be reported on many frames, so counted_ makes it count once per play.
  if (!counted_ && outcome != Outcome::None) {
    counted_ = true;
    if (outcome == Outcome::Won) {
      // Only the next level in order raises the count: with 2 won, winning level 3 makes it 3, and
      // winning level 1 again changes nothing.
      if (level_ == won_ + 1) won_ = level_;
    } else if (++losses_ > rules_.replays) {
      why = "level " + std::to_string(level_) + " was lost " + std::to_string(losses_) + " times";
      return false;
    } else {
      ++replaysTotal_;
    }
  }
  if (outcome == Outcome::Won && won_ >= rules_.levels) return true;  // the run is over; the caller ends it
  if (now < nextTap_) return true;
  if (outcome == Outcome::Won) {
    // A Next button that is merely covered is tried again on a later frame; one that is itself
    // switched off means there is no level to go on to.
    if (fingers_.tap({"GameManager", "btn_Next", std::nullopt})) {
      nextTap_ = now + kGameTapGap;
    } else if (GameManager* gm = GameManager::instance.get();
               gm && gm->nextButton.valid() && !gm->nextButton->activeSelf()) {
      why = "level " + std::to_string(level_) + " is the game's last level";
      return false;
    }
  } else if (outcome == Outcome::Lost && fingers_.tap({"GameManager", "btn_Replay", std::nullopt})) {
    nextTap_ = now + kGameTapGap;
  }
  return true;
}

}  // namespace fl::app::autopilot
