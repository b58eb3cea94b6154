/*
 * Recounts the tagged bodies every frame, spends a one-shot flag on the first empty count, and
 * rebuilds the label from a counter that start fills.
 */
#include "gameplay/EnemyLeft.h"

#include <string>

#include "gameplay/MissionAI.h"
#include "platform/engine/ClassBuilder.h"

fl::Ref<EnemyLeft> EnemyLeft::instance;

namespace {
constexpr std::string_view kEnemyBodyTag = "Flesh";
}

void EnemyLeft::awake() {
  instance = this;
  once = true;
}

void EnemyLeft::start() { myenemiesleft = enterTotalEnimes; }

void EnemyLeft::update() {
  enemies.clear();
  for (fl::GameObject* o : findAllWithTag(kEnemyBodyTag)) enemies.emplace_back(o);
  enemiesLeft = static_cast<int>(enemies.size());
  // A level that never had a body also counts as empty, so it reports on its first update.
  if (enemiesLeft == 0 && once) {
    once = false;
    MissionAI::instance->MissionDone();
  }
  // Kills beyond the total cannot show as negative: with a total of 5 the label stays at 0/5.
  if (myenemiesleft <= 0) myenemiesleft = 0;
  finalEnemyShowText->text = std::to_string(myenemiesleft) + "/" + std::to_string(enterTotalEnimes);
}

FL_CLASS(EnemyLeft, "EnemyLeft") {
  c.classField("instance", &EnemyLeft::instance)
      .field("enterTotalEnimes", &EnemyLeft::enterTotalEnimes)
      .field("myenemiesleft", &EnemyLeft::myenemiesleft)
      .field("finalEnemyShowText", &EnemyLeft::finalEnemyShowText)
      .field("enemies", &EnemyLeft::enemies)
      .field("enemiesLeft", &EnemyLeft::enemiesLeft)
      .field("once", &EnemyLeft::once);
  c.resetStatics([] { EnemyLeft::instance.reset(); });
}
