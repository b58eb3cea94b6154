// The settings panel and the controls-customization panel it opens, as the
// main menu and the gameplay scene both have them: which of the two shows
// after each button. An unset panel ends the button's step (MissingReference).
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"

struct SettingsPanels {
  const fl::Ref<fl::GameObject>& settings;
  const fl::Ref<fl::GameObject>& customization;

  void open() const { settings->setActive(true); }
  void back() const {
    settings->setActive(false);
    customization->setActive(false);
  }
  void customize() const {
    settings->setActive(false);
    customization->setActive(true);
  }
  void save() const {
    settings->setActive(true);
    customization->setActive(false);
  }
};
