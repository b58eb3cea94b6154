// Opens and closes the panel it sits on, for dialogs that no behaviour owns
// (the exit confirmation): a button binds to Show or Hide.
#pragma once

#include "platform/engine/Behaviour.h"

class PanelSwitch : public fl::Behaviour {
 public:
  void Show() { self().setActive(true); }
  void Hide() { self().setActive(false); }
};
