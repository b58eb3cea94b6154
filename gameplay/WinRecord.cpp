/*
 * Polls the game manager each frame until the level is completed and not over, then marks it as
 * won; recorded makes later frames return early.
 */
#include "gameplay/WinRecord.h"

#include "core/Preferences.h"
#include "core/WonLevels.h"
#include "gameplay/GameManager.h"
#include "platform/engine/ClassBuilder.h"

FL_CLASS(WinRecord, "WinRecord") { c.field("recorded", &WinRecord::recorded); }

void WinRecord::update() {
  const GameManager* manager = GameManager::instance.get();
  if (recorded || !manager || !manager->isCompleted || manager->isOver) return;
  recorded = true;
  wonLevels::markWon(store(), Preferences::Instance(store()).Level());
}
