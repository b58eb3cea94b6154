#include "gameplay/LevelManager.h"

#include <array>
#include <string_view>

#include "core/Preferences.h"
#include "core/StoreKeys.h"
#include "gameplay/LevelIndex.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/kits/shooter/Weapon.h"
#include "platform/store/Store.h"

namespace {

struct ShopWeapon {
  fl::Ref<fl::GameObject> LevelManager::*field;
  std::string_view childName;
  fl::store::Key ownedKey;
};
// The M416 sits in the child named "M1911" and is owned under "M146".
constexpr std::array<ShopWeapon, 5> kShopWeapons{{
    {&LevelManager::Ak47, "AK47", keys::Ak47},
    {&LevelManager::ShotGun, "Shotgun", keys::ShotGun},
    {&LevelManager::M416, "M1911", keys::M416},
    {&LevelManager::Mp5, "MP5", keys::Mp5},
    {&LevelManager::Sniper, "Sniper", keys::Sniper},
}};

constexpr std::string_view kGunParentTag = "GunParent";

// The gun parent of the copy just placed, so a tagged object elsewhere in the
// level can never be taken for it.
fl::GameObject* activeWithTag(fl::GameObject& root, std::string_view tag) {
  if (root.activeInHierarchy() && root.compareTag(tag)) return &root;
  for (const auto& child : root.children())
    if (fl::GameObject* found = activeWithTag(*child, tag)) return found;
  return nullptr;
}

}  // namespace

void LevelManager::_Start() {
  // Checked before anything is stored or switched on: a level outside the
  // game ends the set-up here with one error line.
  const int level = testLevel ? testLevelNum : Preferences::Instance(store()).Level();
  const size_t index = levels::indexOf(level, Levels.size(), "Levels");
  if (testLevel) Preferences::Instance(store()).setLevel(testLevelNum);
  curLevel = level;
  Levels[index]->setActive(true);
  log().info("level " + std::to_string(Preferences::Instance(store()).Level()));
}

void LevelManager::ActivePlayer() {
  if (!Player.isSet() || !respawnPlayer) return;
  fl::GameObject& spawn = *playerSpawns[levels::indexOf(curLevel, playerSpawns.size(), "playerSpawns")];
  if (isPlayerCar) {
    instantiate(PlayerCar, spawn.position(), spawn.rotation());
    return;
  }
  fl::GameObject& player = instantiate(Player, spawn.position(), spawn.rotation());
  fl::GameObject* gunParent = activeWithTag(player, kGunParentTag);
  if (!gunParent) throw fl::MissingReference("no active object tagged \"GunParent\" under the placed player");
  FindGun(gunParent);
  SetGun();
  instantiate(miniMap);
}

void LevelManager::ActivePlayerCar() { isPlayerCar = true; }

void LevelManager::FindGun(fl::Ref<fl::GameObject> gunParent) {
  fl::GameObject& parent = *gunParent;
  for (const ShopWeapon& w : kShopWeapons) this->*w.field = parent.findChild(w.childName);
}

void LevelManager::SetGun() {
  // Only ever marks a weapon as owned; a template's own flag is never cleared.
  for (const ShopWeapon& w : kShopWeapons)
    if (store().getInt(w.ownedKey, 0) == keys::Owned) (this->*w.field)->requireComponent<fl::kits::Weapon>().owned = true;
}

FL_CLASS(LevelManager, "LevelManager") {
  c.field("Levels", &LevelManager::Levels)
      .field("Player", &LevelManager::Player)
      .field("PlayerCar", &LevelManager::PlayerCar)
      .field("miniMap", &LevelManager::miniMap)
      .field("respawnPlayer", &LevelManager::respawnPlayer)
      .field("playerSpawns", &LevelManager::playerSpawns)
      .field("curLevel", &LevelManager::curLevel)
      .field("testLevel", &LevelManager::testLevel)
      .field("testLevelNum", &LevelManager::testLevelNum)
      .field("isPlayerCar", &LevelManager::isPlayerCar)
      .field("Ak47", &LevelManager::Ak47)
      .field("ShotGun", &LevelManager::ShotGun)
      .field("M416", &LevelManager::M416)
      .field("Mp5", &LevelManager::Mp5)
      .field("Sniper", &LevelManager::Sniper);
  c.op("_Start", &LevelManager::_Start)
      .op("ActivePlayer", &LevelManager::ActivePlayer)
      .op("ActivePlayerCar", &LevelManager::ActivePlayerCar)
      .op("FindGun", &LevelManager::FindGun)
      .op("SetGun", &LevelManager::SetGun);
}
