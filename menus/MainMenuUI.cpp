/*
 * Runs the main menu through operations called by name; of its methods only start is an engine
 * override. start makes the click source that PlaySound needs, clears a leftover pause and counts
 * the opening. _Update copies the stored balance and owned guns to the display each time it is
 * invoked, not by itself every frame. Gun selection goes through showGun, which walks two parallel
 * tables of member pointers, and the settings buttons hand over to a SettingsPanels built from the
 * two panel fields.
 */
#include "menus/MainMenuUI.h"

#include <array>
#include <limits>
#include <string>

#include "core/AdRequests.h"
#include "core/Preferences.h"
#include "core/SceneNames.h"
#include "core/StoreKeys.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Services.h"
#include "platform/store/Store.h"

namespace {

using Obj = fl::Ref<fl::GameObject> MainMenuUI::*;

// Shop rows in the order the refresh visits them.
struct OwnedMarkers {
  fl::store::Key key;
  Obj buy;
  Obj equiped;
};
// The pistol has no row, as it has neither a buy control nor an owned marker.
constexpr std::array<OwnedMarkers, 5> kOwnedMarkers{{
    {keys::M416, &MainMenuUI::M416Buy, &MainMenuUI::M416Equiped},
    {keys::Mp5, &MainMenuUI::Mp5Buy, &MainMenuUI::Mp5Equiped},
    {keys::Sniper, &MainMenuUI::SniperBuy, &MainMenuUI::SniperEquiped},
    {keys::ShotGun, &MainMenuUI::ShotGunBuy, &MainMenuUI::ShotGunEquiped},
    {keys::Ak47, &MainMenuUI::Ak47Buy, &MainMenuUI::Ak47Equiped},
}};

// The six guns of the gun panel, in selection order.
constexpr std::array<Obj, 6> kModels{&MainMenuUI::Pistol, &MainMenuUI::Ak47, &MainMenuUI::Mp5,
                                     &MainMenuUI::ShotGun, &MainMenuUI::M416, &MainMenuUI::Sniper};
// Must keep the order of kModels, because showGun uses one index for both tables.
constexpr std::array<Obj, 6> kInfoPanels{&MainMenuUI::PistolInfoPanel, &MainMenuUI::Ak47InfoPanel,
                                         &MainMenuUI::Mp5InfoPanel, &MainMenuUI::ShotGunInfoPanel,
                                         &MainMenuUI::M416InfoPanel, &MainMenuUI::SniperInforPanel};

constexpr int kRateUsPeriod = 8;

}  // namespace

void MainMenuUI::start() {
  // PlaySound dereferences this source, so no button that clicks may run before start.
  srcBtnClick = gameObject().addComponent<fl::AudioSource>();
  // The level-complete panel pauses all audio; the menu is heard again.
  services().audioPaused = false;
  time().setTimeScale(1);

  // The counter is raised first and tested afterwards: a stored 7 becomes 8 on this opening and 8
  // % 8 is 0, so the second line is logged; the next time is at 16.
  Preferences prefs = Preferences::Instance(store());
  const int32_t opened = prefs.RateUs();
  // Saturates: a counter at the top of the range stays there rather than overflow.
  prefs.setRateUs(opened < std::numeric_limits<int32_t>::max() ? opened + 1 : opened);
  log().info(std::to_string(prefs.RateUs()));
  if (prefs.RateUs() % kRateUsPeriod == 0) log().info("in rateus");
}

// Reads the store afresh, so it has to be invoked again after a purchase before the new balance
// and markers appear.
void MainMenuUI::_Update() {
  myscore = store().getInt(keys::Score, 0);
  scores->text = std::to_string(myscore);
  scores1->text = std::to_string(myscore);
  // Markers are only ever switched towards owned: nothing takes a gun away.
  for (const OwnedMarkers& row : kOwnedMarkers) {
    // A key that was never written reads as 0. Any value other than keys::Owned leaves the row's
    // two objects as they are.
    if (store().getInt(row.key, 0) != keys::Owned) continue;
    (this->*row.buy)->setActive(false);
    (this->*row.equiped)->setActive(true);
  }
}

void MainMenuUI::PlaySound() {
  // Assigned on every press, so a clip replaced at run time is heard from the next press on.
  srcBtnClick->clip = BtnClickClip;
  srcBtnClick->play();
}

void MainMenuUI::btn_Play() {
  PlaySound();
  scenes().load(sceneNames::LevelSelection);
}

void MainMenuUI::btn_rate_Now() {
  PlaySound();
  AdRequests::required().rateUs();
}

void MainMenuUI::btn_More_Pine() {
  PlaySound();
  AdRequests::required().moreGames();
}

void MainMenuUI::btn_RemoveAds() { PlaySound(); }

// The track pad goes with the gun panel, and both are the opposite of the main panel. The gun on
// view is left alone, so the last one chosen is still selected on return. No click is played here;
// PlaySound is an operation of its own that a control can bind as well.
void MainMenuUI::GunPan() {
  MainMenuPanel->setActive(false);
  GunPanel->setActive(true);
  GunTrackPad->setActive(true);
}

void MainMenuUI::BackToMainMenu() {
  MainMenuPanel->setActive(true);
  GunPanel->setActive(false);
  GunTrackPad->setActive(false);
}

void MainMenuUI::SettingOn() {
  PlaySound();
  // The helper object is made anew for each call from the current panel fields, so there is no
  // second copy of them to keep in step.
  settingsPanels().open();
}

void MainMenuUI::SetingBack() {
  PlaySound();
  settingsPanels().back();
}

void MainMenuUI::CustomizationOn() { settingsPanels().customize(); }

void MainMenuUI::CustomizationSave() {
  PlaySound();
  settingsPanels().save();
}

// The music switch is just the object's active state; neither method writes the choice to the
// store.
void MainMenuUI::SoundOn() { Music->setActive(true); }
void MainMenuUI::SoundOff() { Music->setActive(false); }
void MainMenuUI::ExitYes() { services().quit(); }

// Sets all six models and all six information panels on every call, so it needs no memory of the
// previous choice. showGun(2) shows Mp5 and Mp5InfoPanel and hides the other ten objects; an index
// outside 0 to 5 would hide all twelve.
void MainMenuUI::showGun(int index) {
  for (int i = 0; i < static_cast<int>(kModels.size()); ++i) (this->*kModels[i])->setActive(i == index);
  for (int i = 0; i < static_cast<int>(kInfoPanels.size()); ++i) (this->*kInfoPanels[i])->setActive(i == index);
}

// The numbers are positions in kModels and kInfoPanels; reordering those tables means changing
// them here too.
void MainMenuUI::PistolsPan() { showGun(0); }
void MainMenuUI::Ak47Pan() { showGun(1); }
void MainMenuUI::Mp5Pan() { showGun(2); }
void MainMenuUI::ShotGunPan() { showGun(3); }
void MainMenuUI::M416Pan() { showGun(4); }
void MainMenuUI::SniperPan() { showGun(5); }

// Scenes refer to fields and operations by these strings, so the spellings, Equiped and SetingBack
// among them, have to stay as they are unless the scenes change with them.
FL_CLASS(MainMenuUI, "MainMenuUI") {
  c.field("BtnClickClip", &MainMenuUI::BtnClickClip)
      .field("srcBtnClick", &MainMenuUI::srcBtnClick)
      .field("Music", &MainMenuUI::Music)
      .field("scores", &MainMenuUI::scores)
      .field("scores1", &MainMenuUI::scores1)
      .field("myscore", &MainMenuUI::myscore)
      .field("MainMenuPanel", &MainMenuUI::MainMenuPanel)
      .field("GunPanel", &MainMenuUI::GunPanel)
      .field("GunTrackPad", &MainMenuUI::GunTrackPad)
      .field("settingPanel", &MainMenuUI::settingPanel)
      .field("customizationPanel", &MainMenuUI::customizationPanel)
      .field("Ak47Buy", &MainMenuUI::Ak47Buy)
      .field("Mp5Buy", &MainMenuUI::Mp5Buy)
      .field("ShotGunBuy", &MainMenuUI::ShotGunBuy)
      .field("M416Buy", &MainMenuUI::M416Buy)
      .field("SniperBuy", &MainMenuUI::SniperBuy)
      .field("Ak47Equiped", &MainMenuUI::Ak47Equiped)
      .field("Mp5Equiped", &MainMenuUI::Mp5Equiped)
      .field("ShotGunEquiped", &MainMenuUI::ShotGunEquiped)
      .field("M416Equiped", &MainMenuUI::M416Equiped)
      .field("SniperEquiped", &MainMenuUI::SniperEquiped)
      .field("Pistol", &MainMenuUI::Pistol)
      .field("Ak47", &MainMenuUI::Ak47)
      .field("Mp5", &MainMenuUI::Mp5)
      .field("ShotGun", &MainMenuUI::ShotGun)
      .field("M416", &MainMenuUI::M416)
      .field("Sniper", &MainMenuUI::Sniper)
      .field("PistolInfoPanel", &MainMenuUI::PistolInfoPanel)
      .field("Ak47InfoPanel", &MainMenuUI::Ak47InfoPanel)
      .field("Mp5InfoPanel", &MainMenuUI::Mp5InfoPanel)
      .field("ShotGunInfoPanel", &MainMenuUI::ShotGunInfoPanel)
      .field("M416InfoPanel", &MainMenuUI::M416InfoPanel)
      .field("SniperInforPanel", &MainMenuUI::SniperInforPanel);
  // showGun is not registered: the six gun operations each fix its index, so a button needs to
  // pass no argument.
  c.op("_Update", &MainMenuUI::_Update)
      .op("PlaySound", &MainMenuUI::PlaySound)
      .op("btn_Play", &MainMenuUI::btn_Play)
      .op("btn_rate_Now", &MainMenuUI::btn_rate_Now)
      .op("btn_More_Pine", &MainMenuUI::btn_More_Pine)
      .op("btn_RemoveAds", &MainMenuUI::btn_RemoveAds)
      .op("GunPan", &MainMenuUI::GunPan)
      .op("BackToMainMenu", &MainMenuUI::BackToMainMenu)
      .op("SettingOn", &MainMenuUI::SettingOn)
      .op("SetingBack", &MainMenuUI::SetingBack)
      .op("CustomizationOn", &MainMenuUI::CustomizationOn)
      .op("CustomizationSave", &MainMenuUI::CustomizationSave)
      .op("SoundOn", &MainMenuUI::SoundOn)
      .op("SoundOff", &MainMenuUI::SoundOff)
      .op("ExitYes", &MainMenuUI::ExitYes)
      .op("PistolsPan", &MainMenuUI::PistolsPan)
      .op("Ak47Pan", &MainMenuUI::Ak47Pan)
      .op("Mp5Pan", &MainMenuUI::Mp5Pan)
      .op("ShotGunPan", &MainMenuUI::ShotGunPan)
      .op("M416Pan", &MainMenuUI::M416Pan)
      .op("SniperPan", &MainMenuUI::SniperPan);
}
