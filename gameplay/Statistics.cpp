/*
 * Keeps the kill count and the points of the latest kill, and copies them and the stored coin
 * balance to the labels. SoldierReward calls killingEnemies through instance for each dead
 * soldier, and that refreshes all three rows. Timers borrows showOnLabels and the time-left labels
 * kept here. The instance is set in awake, so it is there when start methods run.
 */
#include "gameplay/Statistics.h"

#include <string>

#include "core/StoreKeys.h"
#include "gameplay/SaturatingCount.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Random.h"
#include "platform/engine/Widgets.h"
#include "platform/store/Store.h"

fl::Ref<Statistics> Statistics::instance;

void showOnLabels(fl::Ref<fl::Text>& first, fl::Ref<fl::Text>& second, fl::Ref<fl::Text>& third, int value) {
  const std::string text = std::to_string(value);
  first->text = text;
  second->text = text;
  third->text = text;
}

void Statistics::awake() { instance = this; }

void Statistics::start() { CoinScore(); }

void Statistics::CoinScore() {
  // The store holds the real balance; myscore is just the copy last shown, and a change made
  // elsewhere appears at the next call.
  myscore = store().getInt(keys::Score, 0);
  showOnLabels(scores, scores1, scores2, myscore);
}

void Statistics::killingEnemies() {
  // The count is raised before any label is written, so a kill is counted even if an unset label
  // ends the step early. The kill labels come last and depend on the two rows before them.
  KillEnemyCount = counting::up(KillEnemyCount);
  Leveladd();
  CoinScore();
  showOnLabels(KilledEnemies, KilledEnemies1, KilledEnemies2, KillEnemyCount);
}

void Statistics::Leveladd() {
  // The upper bound is exclusive, so a kill gives 100 to 149 points. The value replaces that of
  // the previous kill; nothing is summed.
  Levelcurrentscore = random().range(kMinKillPoints, kMaxKillPoints);
  showOnLabels(LevelScore, LevelScore1, LevelScore2, Levelcurrentscore);
}

FL_CLASS(Statistics, "Statistics") {
  c.classField("instance", &Statistics::instance)
      .field("myscore", &Statistics::myscore)
      .field("scores", &Statistics::scores)
      .field("scores1", &Statistics::scores1)
      .field("scores2", &Statistics::scores2)
      .field("KillEnemyCount", &Statistics::KillEnemyCount)
      .field("KilledEnemies", &Statistics::KilledEnemies)
      .field("KilledEnemies1", &Statistics::KilledEnemies1)
      .field("KilledEnemies2", &Statistics::KilledEnemies2)
      .field("Levelcurrentscore", &Statistics::Levelcurrentscore)
      .field("LevelScore", &Statistics::LevelScore)
      .field("LevelScore1", &Statistics::LevelScore1)
      .field("LevelScore2", &Statistics::LevelScore2)
      .field("TimeLeft", &Statistics::TimeLeft)
      .field("TimeLeft1", &Statistics::TimeLeft1)
      .field("TimeLeft2", &Statistics::TimeLeft2);
  // The property over scores1 goes through its accessors.
  fl::FieldInfo scores1Property;
  // This name differs from the field scores1 only in its capital letter, and both reach the same
  // label reference.
  scores1Property.name = "Scores1";
  scores1Property.kind = fl::FieldTraits<fl::Ref<fl::Text>>::kind;
  scores1Property.get = [](const fl::Component* s) {
    return fl::FieldTraits<fl::Ref<fl::Text>>::toValue(static_cast<const Statistics*>(s)->Scores1());
  };
  scores1Property.set = [](fl::Component* s, const fl::Value& v, const fl::SetContext& ctx) {
    fl::Ref<fl::Text> label;
    // The value is converted into a local reference first, so the member changes only through
    // setScores1.
    fl::FieldTraits<fl::Ref<fl::Text>>::fromValue(label, v, ctx);
    static_cast<Statistics*>(s)->setScores1(label);
  };
  scores1Property.check = [](const fl::Value& v) { fl::FieldTraits<fl::Ref<fl::Text>>::check(v); };
  c.rawField(std::move(scores1Property));
  c.op("CoinScore", &Statistics::CoinScore).op("killingEnemies", &Statistics::killingEnemies).op("Leveladd", &Statistics::Leveladd);
  c.resetStatics([] { Statistics::instance.reset(); });
}
