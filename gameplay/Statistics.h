// The level's counters as the player sees them: the coin balance, kills
// since the scene started and the points of the latest kill, each written to
// three labels in a fixed order. It also holds the time-left labels that
// the countdown writes.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Widgets.h"

class Statistics : public fl::Behaviour {
 public:
  static fl::Ref<Statistics> instance;  // set at creation

  int myscore = 0;
  fl::Ref<fl::Text> scores, scores1, scores2;
  int KillEnemyCount = 0;
  fl::Ref<fl::Text> KilledEnemies, KilledEnemies1, KilledEnemies2;
  int Levelcurrentscore = 0;
  fl::Ref<fl::Text> LevelScore, LevelScore1, LevelScore2;
  fl::Ref<fl::Text> TimeLeft, TimeLeft1, TimeLeft2;

  // Points of one kill: [kMinKillPoints, kMaxKillPoints).
  static constexpr int kMinKillPoints = 100, kMaxKillPoints = 150;

  const fl::Ref<fl::Text>& Scores1() const { return scores1; }
  void setScores1(fl::Ref<fl::Text> label) { scores1 = label; }

  void awake() override;
  void start() override;

  void CoinScore();
  void killingEnemies();
  void Leveladd();
};

// Writes one value to a row of three labels, first to last; an unset label
// ends the step there.
void showOnLabels(fl::Ref<fl::Text>& first, fl::Ref<fl::Text>& second, fl::Ref<fl::Text>& third, int value);
