/*
 * Pays for a picked-up coin: NewRandomObject moves the active marker, then Coinsadd draws an award
 * and writes the raised balance to the store. PickupScore gets here through instance, which is set
 * in start and not at creation.
 */
#include "gameplay/ScoreScript.h"

#include "core/Coins.h"
#include "core/StoreKeys.h"
#include "gameplay/CoinReward.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/store/Store.h"

fl::Ref<ScoreScript> ScoreScript::instance;

void ScoreScript::start() {
  instance = this;
  score = store().getInt(keys::Score, 0);
}

void ScoreScript::NewRandomObject() {
  coinReward::moveMarker(random(), scoreobjects, curentindex);
  Coinsadd();
}

void ScoreScript::Coinsadd() {
  const int award = coinReward::draw(random());
  // The balance is read afresh because soldier rewards write the same key; adding to the score
  // field could undo their coins.
  score = coins::raise(store().getInt(keys::Score, 0), award);
  currentscore = award;
  store().setInt(keys::Score, score);
  currentscore = 0;
}

FL_CLASS(ScoreScript, "ScoreScript") {
  c.classField("instance", &ScoreScript::instance)
      .field("scoreobjects", &ScoreScript::scoreobjects)
      .field("curentindex", &ScoreScript::curentindex)
      .field("score", &ScoreScript::score)
      .field("currentscore", &ScoreScript::currentscore)
      .op("NewRandomObject", &ScoreScript::NewRandomObject)
      .op("Coinsadd", &ScoreScript::Coinsadd);
  c.resetStatics([] { ScoreScript::instance.reset(); });
}
