/*
 * Sets the engine's time scale from a table that pairs each key field with a factor.
 */
#include "presentation/KeyPressPaused.h"

#include "platform/engine/ClassBuilder.h"

void KeyPressPaused::update() {
  // Rebuilt on every update, so a key field changed while running counts from the next update.
  const struct {
    int key;
    double scale;
  } speeds[] = {{motionSlow0, 0.0}, {motionSlow1, 0.05}, {motionMedium, 0.3}, {motionFast, 1.0}};
  for (const auto& s : speeds) {
    if (!input().keyDown(s.key)) continue;
    time().setTimeScale(s.scale);
    return;
  }
}

FL_CLASS(KeyPressPaused, "KeyPressPaused") {
  c.field("motionSlow0", &KeyPressPaused::motionSlow0)
      .field("motionSlow1", &KeyPressPaused::motionSlow1)
      .field("motionMedium", &KeyPressPaused::motionMedium)
      .field("motionFast", &KeyPressPaused::motionFast);
}
