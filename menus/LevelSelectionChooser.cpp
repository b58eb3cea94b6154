/*
 * Reads one setting when the object awakes and leaves one of the two screens active and the other
 * inactive.
 */
#include "menus/LevelSelectionChooser.h"

#include <string>

#include "platform/engine/ClassBuilder.h"

void LevelSelectionChooser::awake() {
  const std::string choice = settings().get(kSetting, "classic");
  const bool generated = choice == "generated";
  // The comparison is case-sensitive: "Generated" counts as unknown, is logged, and ends up as
  // classic because the flag stays false.
  if (!generated && choice != "classic")
    log().warning(std::string("setting ") + kSetting + "=" + choice +
                  " is not known (classic or generated); showing the classic screen");
  // Deactivate first, so the two screens are never both alive.
  (generated ? classicScreen : generatedScreen)->setActive(false);
  (generated ? generatedScreen : classicScreen)->setActive(true);
}

FL_CLASS(LevelSelectionChooser, "LevelSelectionChooser") {
  c.field("classicScreen", &LevelSelectionChooser::classicScreen)
      .field("generatedScreen", &LevelSelectionChooser::generatedScreen);
}
