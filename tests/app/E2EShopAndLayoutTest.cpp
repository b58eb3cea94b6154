// What the main menu changes reaches play: a weapon bought in the shop is
// the player's in the level, and a control dragged in the layout editor
// stands where it was put on the gameplay screen.
#include "tests/app/E2EDriver.h"

namespace fl::test {
namespace {

class E2EMenusIntoPlay : public E2EDriver {};

TEST_F(E2EMenusIntoPlay, AWeaponBoughtInTheShopIsInHandInTheLevel) {
  setStoreInt("score", 5000);  // coins earned in earlier play
  toMainMenu();
  press(paths::MenuGuns);
  ASSERT_TRUE(shown("Canvas/GunPanel"));
  step();  // the shop takes purchases once it has seen its panel open
  press(paths::Ak47Select);
  EXPECT_TRUE(shown("Canvas/GunPanel/Ak47InfoPanel"));
  press(paths::Ak47Buy);
  EXPECT_EQ(storeInt("Ak47"), 1);
  EXPECT_EQ(storeInt("score"), 1000);
  EXPECT_FALSE(shown(paths::Ak47Buy));
  EXPECT_TRUE(shown(paths::Ak47Owned));
  press(paths::GunBack);

  playFromMenu(1);
  acceptBriefing();
  waitForPlayer();
  EXPECT_EQ(call("ShooterPlayer", "CurrentWeapon").at("returned"), "AK47");
  // Only what was bought (and the sidearm) is owned.
  const Json weapons = find("Weapon");
  ASSERT_FALSE(weapons.empty());
  for (size_t i = 0; i < weapons.size(); ++i) {
    const std::string name = weapons[i].at("name");
    const bool owned = get("Weapon", "owned", static_cast<int>(i));
    EXPECT_EQ(owned, name == "AK47" || name == "Pistol") << name;
  }
}

TEST_F(E2EMenusIntoPlay, AControlDraggedInTheLayoutEditorStandsThereInPlay) {
  toMainMenu();
  EXPECT_FALSE(shown("Canvas/customizationPanel"));
  press(paths::MenuSettings);
  press(paths::SettingsControls);
  ASSERT_TRUE(shown("Canvas/customizationPanel"));
  ok({{"cmd", "drag"}, {"type", "Fire_Drag"}, {"to", {300, 500}}});
  step();
  EXPECT_EQ(ok({{"cmd", "store.get"}, {"key", "FireX"}, {"kind", "float"}}).at("value"), 300);
  EXPECT_EQ(ok({{"cmd", "store.get"}, {"key", "FireY"}, {"kind", "float"}}).at("value"), 500);
  press(paths::CustomizationSave);
  EXPECT_FALSE(shown("Canvas/customizationPanel"));

  playFromMenu(1);
  step();
  const Json fire = object(paths::TouchFire);
  EXPECT_EQ(fire.at("position").at(0), 300);
  EXPECT_EQ(fire.at("position").at(1), 500);
}

}  // namespace
}  // namespace fl::test
