#include "app/autopilot/MenuPilot.h"

#include "core/SceneNames.h"
#include "core/StoreKeys.h"
#include "platform/store/Store.h"

namespace fl::app::autopilot {

namespace {

constexpr double kMenuTapGap = 1.0;        // seconds between two taps of the same screen
constexpr double kSceneLimit = 90.0;   // no screen before play takes this long
constexpr double kChoiceLimit = 5.0;   // seconds to find the level's button

}  // namespace

void MenuPilot::enter() {
  enteredAt_ = engine_.time().unscaledTime;
  nextTap_ = 0;
  chosen_ = started_ = false;
}

bool MenuPilot::tapEvery(const ButtonCall& call, double now) {
  if (now < nextTap_) return false;
  if (!fingers_.tap(call)) return false;
  nextTap_ = now + kMenuTapGap;
  return true;
}

bool MenuPilot::frame(const std::string& scene, int wanted, std::string& why) {
  const double now = engine_.time().unscaledTime;
  if (now - enteredAt_ > kSceneLimit) {
    why = "the " + scene + " screen did not move on in " + std::to_string(static_cast<int>(kSceneLimit)) + " s";
    return false;
  }
  // A build that asks for ad consent shows its dialog over the first
  // screens; the player answers it before anything else.
  if (tapEvery({"Pine_Harbor.Ads", "ConsentAccept", std::nullopt}, now)) {
    log_.say("accept personalised ads");
    return true;
  }
  if (scene == sceneNames::MainMenu) {
    tapEvery({"MainMenuUI", "btn_Play", std::nullopt}, now);
  } else if (scene == sceneNames::LevelSelection) {
    return levelSelection(wanted, now, why);
  }
  // The splash and the loading screen move on by themselves.
  return true;
}

bool MenuPilot::levelSelection(int wanted, double now, std::string& why) {
  // The classic screen or the generated one, whichever the scene shows.
  const ButtonCall classic{"LevelSelection", "btnSelectLevel", wanted};
  const ButtonCall generated{"LeveSelectionNew", "OnSelectLevel", wanted};
  if (!chosen_) {
    if (tapEvery(classic, now) || tapEvery(generated, now)) {
      chosen_ = true;
      log_.say("choose level " + std::to_string(wanted));
      nextTap_ = now + 0.3;
    } else if (now - enteredAt_ > kChoiceLimit) {
      why = "level " + std::to_string(wanted) + " cannot be chosen (locked, or no button for it)";
      return false;
    }
    return true;
  }
  if (started_) return true;
  // Play only once the choice is stored: it is what the game will load.
  if (engine_.store().getInt(keys::Level, 1) != wanted) return true;
  if (tapEvery({"LevelSelection", "playbutton", std::nullopt}, now) || tapEvery({"LeveSelectionNew", "GoMission", std::nullopt}, now))
    started_ = true;
  return true;
}

}  // namespace fl::app::autopilot
