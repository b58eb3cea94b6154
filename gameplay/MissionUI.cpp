/*
 * Fills the briefing text from the stored level number when the scene starts and switches the
 * panel on and off for its two buttons.
 */
#include "gameplay/MissionUI.h"

#include "core/Preferences.h"
#include "gameplay/LevelIndex.h"
#include "platform/engine/ClassBuilder.h"

void MissionUI::start() {
  panelMission->setActive(true);
  // Levels count from 1 and entries from 0, so level 1 shows missions[0].
  const int level = Preferences::Instance(store()).Level();
  txtMission->text = missions[levels::indexOf(level, missions.size(), "missions")];
}

void MissionUI::btnOpenBriefing() { panelMission->setActive(true); }
void MissionUI::btnCloseBriefing() { panelMission->setActive(false); }

FL_CLASS(MissionUI, "MissionUI") {
  c.field("txtMission", &MissionUI::txtMission)
      .field("panelMission", &MissionUI::panelMission)
      .field("missions", &MissionUI::missions)
      .op("btnOpenBriefing", &MissionUI::btnOpenBriefing)
      .op("btnCloseBriefing", &MissionUI::btnCloseBriefing);
}
