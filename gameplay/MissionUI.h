// The mission briefing: the played level's text in a panel shown when the
// gameplay scene starts, with controls to close and reopen it.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Widgets.h"

class MissionUI : public fl::Behaviour {
 public:
  fl::Ref<fl::Text> txtMission;
  fl::Ref<fl::GameObject> panelMission;
  std::vector<std::string> missions;  // entry i is the briefing of level i+1

  void start() override;
  void btnOpenBriefing();
  void btnCloseBriefing();
};
