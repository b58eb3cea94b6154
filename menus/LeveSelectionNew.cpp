#include "menus/LeveSelectionNew.h"

#include <string>

#include "core/Preferences.h"
#include "core/SceneNames.h"
#include "menus/LevelButtons.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/engine/SceneManager.h"

void LeveSelectionNew::start() {
  // The gameplay scene may have been left paused.
  time().setTimeScale(1);
  // The pointer is never captured by the engine, so there is no lock to release.
  AddLevelNo();
  fl::GameObject& play = waddaBtn->gameObject();
  waddaLock = menus::namedChild(play, "lock").requireComponent<fl::Image>();
  waddaBtnText = menus::namedChild(play, "text").requireComponent<fl::Text>();
  waddaBtnSideBars = play.child(2);
  play.setActive(false);
}

void LeveSelectionNew::AddLevelNo() {
  // Labels only: every button stays pressable, locked or not.
  menus::forEachLevelButton(*this, levels, [this](int i, fl::Button& button) {
    fl::GameObject& label = button.gameObject().child(0);
    fl::Text& text = label.requireComponent<fl::Text>();
    if (menus::isLocked(i + 1, Preferences::Instance(store()).LevelUnlock())) {
      label.setLocalScale({kLockedLabelScale, kLockedLabelScale, kLockedLabelScale});
      text.text = "LOCKED";
      text.color = kLockedColour;
    } else {
      text.text = std::to_string(i + 1);
      text.color = kUnlockedColour;
    }
  });
}

void LeveSelectionNew::OnSelectLevel(int n) {
  waddaBtn->gameObject().setActive(true);
  waddaBtnText->text = "Play\nLevel " + std::to_string(n);
  const bool locked = menus::isLocked(n, Preferences::Instance(store()).LevelUnlock());
  waddaLock->gameObject().setActive(locked);
  waddaBtnSideBars->setActive(!locked);
  // A level that is not unlocked yet may be looked at but not played.
  waddaBtn->interactable = !locked;
  Preferences::Instance(store()).setLevel(n);
}

void LeveSelectionNew::GoMission() {
  waddaBtnText->text = "";
  waddaBtnText->text = "Please Wait\nLoading..";
  scenes().load(sceneNames::LoadingScene);
}

void LeveSelectionNew::BackToMenu() { scenes().load(sceneNames::MainMenu); }

FL_CLASS(LeveSelectionNew, "LeveSelectionNew") {
  c.field("levels", &LeveSelectionNew::levels)
      .field("waddaBtn", &LeveSelectionNew::waddaBtn)
      .field("waddaLock", &LeveSelectionNew::waddaLock)
      .field("waddaBtnText", &LeveSelectionNew::waddaBtnText)
      .field("waddaBtnSideBars", &LeveSelectionNew::waddaBtnSideBars)
      .op("OnSelectLevel", &LeveSelectionNew::OnSelectLevel)
      .op("GoMission", &LeveSelectionNew::GoMission)
      .op("BackToMenu", &LeveSelectionNew::BackToMenu);
}
