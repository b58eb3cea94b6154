/*
 * Locks or opens the level buttons once at scene start, then mirrors the chosen level onto its
 * mission panel and cover every frame. btnSelectLevel only records the number, in mylevelselect
 * for update to act on and in the preferences. The play and back controls show the busy indicator
 * and start a routine that changes scene after a wait. The panels sit in two arrays but are
 * registered as separately named fields, so a scene can set each one by name.
 */
#include "menus/LevelSelection.h"

#include <string>

#include "core/BusyIndicator.h"
#include "core/Preferences.h"
#include "core/SceneNames.h"
#include "menus/LevelButtons.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Media.h"
#include "platform/engine/SceneManager.h"

void LevelSelection::startDialog(fl::Engine& engine) { busy::show(engine.services()); }

void LevelSelection::start() {
  // The gameplay scene may have been left paused.
  time().setTimeScale(1);
  // Indexes count from 0 and levels from 1, hence i + 1: with LevelUnlock at 3, buttons 0 to 2
  // open and button 3, level 4, is locked.
  menus::forEachLevelButton(*this, levels, [this](int i, fl::Button& button) {
    if (menus::isLocked(i + 1, Preferences::Instance(store()).LevelUnlock())) {
      button.interactable = false;
      // The lock keeps the visibility the scene gave it; only its picture changes.
      fl::Image& lock = menus::namedChild(button.gameObject(), "lock").requireComponent<fl::Image>();
      // Button i takes entry i, so the list has to reach as far as the last locked button.
      lock.sprite = multipleLocks ? fl::at(multipleLockSprite, i, "multipleLockSprite") : lockSprite;
    } else {
      button.interactable = true;
      menus::namedChild(button.gameObject(), "lock").setActive(false);
    }
  });
}

void LevelSelection::update() {
  const int n = mylevelselect;
  // At 0, the default before a choice, nothing is touched and the scene's own visibility stands.
  // The range check also keeps n - 1 a valid index for both arrays.
  if (n < 1 || n > kPanels) return;
  // Set again every frame, so any other change lasts one frame at most.
  for (int i = 0; i < kPanels; ++i) mission[i]->setActive(i == n - 1);
  for (int i = 0; i < kPanels; ++i) Cover[i]->setActive(i == n - 1);
  startmission->setActive(true);
}

void LevelSelection::btnSelectLevel(int levelNum) {
  mylevelselect = levelNum;
  Preferences::Instance(store()).setLevel(levelNum);
}

void LevelSelection::playbutton() {
  startmission->requireComponent<fl::Animation>().setEnabled(false);
  busy::show(services());
  startRoutine("LoadLoading", LoadLoading());
}

void LevelSelection::btn_back() {
  busy::show(services());
  startRoutine("Backtomenu", Backtomenu());
}

// The wait suspends only this routine, so frames and update go on for the 2 seconds before the
// load.
fl::Routine LevelSelection::LoadLoading() {
  co_await fl::wait(2.0);
  scenes().load(sceneNames::LoadingScene);
}

fl::Routine LevelSelection::Backtomenu() {
  co_await fl::wait(1.0);
  scenes().load(sceneNames::MainMenu);
}

namespace {

// One registered field per element: the scene names them mission1, Cover7 ...
fl::FieldInfo panelField(std::string name, std::array<fl::Ref<fl::GameObject>, LevelSelection::kPanels> LevelSelection::*arr,
                         int index) {
  using Traits = fl::FieldTraits<fl::Ref<fl::GameObject>>;
  fl::FieldInfo f;
  f.name = std::move(name);
  f.kind = Traits::kind;
  // The accessors capture the member pointer and the index, not an object, so one registration
  // serves every instance; the cast requires c to be a LevelSelection.
  f.get = [arr, index](const fl::Component* c) {
    return Traits::toValue((static_cast<const LevelSelection*>(c)->*arr)[index]);
  };
  f.set = [arr, index](fl::Component* c, const fl::Value& v, const fl::SetContext& ctx) {
    Traits::fromValue((static_cast<LevelSelection*>(c)->*arr)[index], v, ctx);
  };
  f.check = [](const fl::Value& v) { Traits::check(v); };
  return f;
}

}  // namespace

FL_CLASS(LevelSelection, "LevelSelection") {
  c.field("levels", &LevelSelection::levels)
      .field("lockSprite", &LevelSelection::lockSprite)
      .field("multipleLocks", &LevelSelection::multipleLocks)
      .field("multipleLockSprite", &LevelSelection::multipleLockSprite)
      .field("startmission", &LevelSelection::startmission)
      .field("mylevelselect", &LevelSelection::mylevelselect);
  // Names count from 1 and the arrays from 0: index 0 becomes mission1, index 39 mission40.
  for (int i = 0; i < LevelSelection::kPanels; ++i)
    c.rawField(panelField("mission" + std::to_string(i + 1), &LevelSelection::mission, i));
  for (int i = 0; i < LevelSelection::kPanels; ++i)
    c.rawField(panelField("Cover" + std::to_string(i + 1), &LevelSelection::Cover, i));
  c.op("btnSelectLevel", &LevelSelection::btnSelectLevel)
      .op("playbutton", &LevelSelection::playbutton)
      .op("btn_back", &LevelSelection::btn_back)
      .classOp("startDialog", &LevelSelection::startDialog);
}
