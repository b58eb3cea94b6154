// On the real scenes, through the driver: the consent dialog of a build
// that asks for it, pressed as a player presses it, before and after a
// restart; the customization panel as it always was by default; and, with
// the layout tools on, its slider and layout slots reaching the touch
// controls in play.
#include "tests/app/E2EDriver.h"

namespace fl::test {
namespace {

constexpr const char* kDialog = "Ads/ConsentDialog";
constexpr const char* kCustomize = "Canvas/customizationPanel/CustomizationContent";
constexpr const char* kTools = "Canvas/customizationPanel/CustomizationContent/Tools";

class E2EConsent : public E2EDriver {
 protected:
  E2EConsent() : E2EDriver(7, {{"ads.consent", "required"}}) {}
  Json personalised() { return ok({{"cmd", "ads.personalised"}}).at("value"); }
  Json storedChoice() { return ok({{"cmd", "store.get"}, {"key", "adsConsent"}, {"kind", "string"}}); }
};

TEST_F(E2EConsent, TheDialogComesFirstItsChoiceStartsTheNetworksAndTheSettingsChangeIt) {
  step(2);
  ASSERT_TRUE(shown(kDialog));
  toMainMenu();
  EXPECT_TRUE(shown(kDialog)) << "it stays until the player chooses";
  EXPECT_EQ(ads().at("admob").at("interstitial"), "none") << "no network started, nothing requested";
  press(std::string(kDialog) + "/Details");
  EXPECT_TRUE(shown(std::string(kDialog) + "/DetailsText"));
  press(std::string(kDialog) + "/Decline");
  EXPECT_FALSE(shown(kDialog));
  EXPECT_EQ(storedChoice().at("value"), "declined");
  EXPECT_EQ(personalised(), Json::parse(R"({"admob": false, "facebook": false, "varko": false})"));
  advance(1);
  EXPECT_EQ(ads().at("admob").at("interstitial"), "loaded");

  restart();
  step(2);
  EXPECT_FALSE(shown(kDialog)) << "the stored choice is not asked again";
  EXPECT_EQ(personalised().at("facebook"), false);
  toMainMenu();
  press(paths::MenuSettings);
  press("Canvas/settingPanel/AdChoices");
  ASSERT_TRUE(shown(kDialog));
  press(std::string(kDialog) + "/Accept");
  EXPECT_EQ(storedChoice().at("value"), "accepted");
  EXPECT_EQ(personalised(), Json::parse(R"({"admob": true, "facebook": true, "varko": true})"));
}

class E2ELayoutDefault : public E2EDriver {};

TEST_F(E2ELayoutDefault, ThePanelShowsOnlyTheControlsTheirHintAndReset) {
  toMainMenu();
  press(paths::MenuSettings);
  press(paths::SettingsControls);
  EXPECT_EQ(object("Canvas/customizationPanel/Hint").at("text"), "Drag the controls where you want them");
  EXPECT_TRUE(shown(std::string(kCustomize) + "/Fire"));
  EXPECT_TRUE(shown(std::string(kCustomize) + "/ResetLayout"));
  EXPECT_FALSE(shown(kTools)) << "no sliders or slots without the layout tools";
}

class E2ELayoutTools : public E2EDriver {
 protected:
  E2ELayoutTools() : E2EDriver(7, {{"controls.layoutTools", "on"}}) {}
  Json stored(const std::string& key) { return ok({{"cmd", "store.get"}, {"key", key}, {"kind", "float"}}); }
};

TEST_F(E2ELayoutTools, SliderAndSlotsReachTheControlsInPlay) {
  toMainMenu();
  press(paths::MenuSettings);
  EXPECT_TRUE(shown(paths::SettingsControls));
  EXPECT_FALSE(shown("Canvas/settingPanel/AdChoices")) << "no ad choices where consent is not asked";
  press(paths::SettingsControls);
  EXPECT_TRUE(shown(kTools));
  // The fire control is selected at first; the size slider's right end is 200%.
  ok({{"cmd", "drag"}, {"type", "LayoutSlider"}, {"index", 0}, {"to", {440, 592}}});
  step(2);
  EXPECT_EQ(stored("FireSize").at("value"), 2.0);
  EXPECT_EQ(object(std::string(kTools) + "/SizeValue").at("text"), "200%");
  press(std::string(kTools) + "/Save1");
  // Moved afterwards, then slot 1 loaded: back where the scene had it, still large.
  ok({{"cmd", "drag"}, {"type", "Fire_Drag"}, {"to", {300, 500}}});
  step();
  EXPECT_EQ(stored("FireX").at("exists"), true);
  press(std::string(kTools) + "/Load1");
  step();
  EXPECT_EQ(stored("FireX").at("exists"), false);
  EXPECT_EQ(stored("FireSize").at("value"), 2.0);
  press(paths::CustomizationSave);

  playFromMenu(1);
  step();
  const Json fire = object(paths::TouchFire);
  EXPECT_EQ(fire.at("scale").at(0), 2.0);
  EXPECT_EQ(fire.at("position").at(0), 1120) << "at the scene's place";
}

}  // namespace
}  // namespace fl::test
