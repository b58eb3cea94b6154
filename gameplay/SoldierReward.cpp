/*
 * Hangs two steps on the soldier's damage component: one shows the balance when it starts, the
 * other runs after its ragdoll handling and pays out once the soldier is dead. The payout spawns
 * the effects, updates the shared counters in Statistics and EnemyLeft, and ends in Coinsadd. Both
 * singletons must therefore exist before a soldier dies.
 */
#include "gameplay/SoldierReward.h"

#include <string>

#include "core/Coins.h"
#include "core/StoreKeys.h"
#include "gameplay/CoinReward.h"
#include "gameplay/EnemyLeft.h"
#include "gameplay/SaturatingCount.h"
#include "gameplay/Statistics.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Template.h"
#include "platform/kits/minimap/MapItem.h"
#include "platform/kits/shooter/SoldierDamage.h"

void SoldierReward::awake() {
  auto& damage = self().requireComponent<fl::kits::SoldierDamage>();
  damage.started.attach(*this, [this](fl::kits::SoldierDamage&) { showBalance(); });
  damage.afterRagdoll.attach(*this, [this](fl::kits::SoldierDamage& soldier) { afterRagdoll(soldier); });
}

void SoldierReward::showBalance() {
  // Read every time: other components change the balance too.
  score = store().getInt(keys::Score, 0);
  textScore->text = std::to_string(score);
}

void SoldierReward::afterRagdoll(const fl::kits::SoldierDamage& soldier) {
  // This also loads score from the store, and Coinsadd later adds to that field without reading
  // the store again, so it has to come first.
  showBalance();
  // Exactly 0 hit points counts as dead. For a living soldier the step ends here, with only the
  // label refreshed.
  if (soldier.hitPoints > 0) return;
  // Both spawns use this one position: a soldier at (3, 0, 5) leaves the smoke and the weapon at
  // (3, 1, 5).
  const fl::Vec3 at = soldier.gameObject().position();
  spawnAbove(fXSmoke, at);
  spawnAbove(PickupGun, at);
  Statistics::instance->killingEnemies();
  // A map without minimap items simply has no icon to remove.
  if (auto* item = Enemy->getComponent<fl::kits::MapItem>()) item->RemoveIconNow();
  EnemyLeft& left = *EnemyLeft::instance;
  left.myenemiesleft = counting::down(left.myenemiesleft);
  NewRandomObject();
}

void SoldierReward::spawnAbove(const fl::TemplateRef& templ, fl::Vec3 where) {
  // One unit up from where the soldier fell, turned as the template is.
  instantiate(templ, where + fl::Vec3::up(), fl::Quat::euler(templ.asset().root.rotation));
}

void SoldierReward::NewRandomObject() {
  coinReward::moveMarker(random(), scoreobjects, curentindex);
  Coinsadd();
}

void SoldierReward::Coinsadd() {
  // With a balance of 250 and a draw of 120, the label and the store both get 370.
  score = coins::raise(score, coinReward::draw(random()));
  textScore->text = std::to_string(score);
  store().setInt(keys::Score, score);
  currentscore = 0;
  // Ends this soldier's frame steps, so the reward is paid once.
  Enemy->requireComponent<fl::kits::SoldierDamage>().setEnabled(false);
}

FL_CLASS(SoldierReward, "SoldierReward") {
  c.field("Enemy", &SoldierReward::Enemy)
      .field("scoreobjects", &SoldierReward::scoreobjects)
      .field("curentindex", &SoldierReward::curentindex)
      .field("score", &SoldierReward::score)
      .field("currentscore", &SoldierReward::currentscore)
      .field("textScore", &SoldierReward::textScore)
      .field("fXSmoke", &SoldierReward::fXSmoke)
      .field("PickupGun", &SoldierReward::PickupGun);
  c.op("NewRandomObject", &SoldierReward::NewRandomObject).op("Coinsadd", &SoldierReward::Coinsadd);
}
