/*
 * A routine lowers timess once a second, while update copies it to the labels every frame and
 * looks for the end.
 */
#include "gameplay/Timers.h"

#include <string>

#include "gameplay/GameManager.h"
#include "gameplay/SaturatingCount.h"
#include "gameplay/Statistics.h"
#include "platform/engine/ClassBuilder.h"

void Timers::start() { LooseTime(); }

void Timers::LooseTime() { startRoutine(kRoutineName, countdown()); }

fl::Routine Timers::countdown() {
  for (;;) {
    co_await fl::wait(1.0);
    timess = counting::down(timess);
  }
}

void Timers::update() {
  Timess->text = std::to_string(timess);
  Statistics& stats = *Statistics::instance;
  showOnLabels(stats.TimeLeft, stats.TimeLeft1, stats.TimeLeft2, timess);
  // Zero still counts as time left: from 120, the 121st tick gives -1, and only then is the
  // routine stopped and the level lost.
  if (timess < 0) {
    stopRoutine(kRoutineName);
    // Asked again every frame; the game manager acts on the first.
    GameManager::instance->GameOver();
  }
}

FL_CLASS(Timers, "Timers") {
  c.field("Timess", &Timers::Timess).field("timess", &Timers::timess).op("LooseTime", &Timers::LooseTime);
}
