// Small menus built in code for the menu tests: every scene object a menu
// behaviour needs, with the states a scene would give them.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "menus/DeductionMoney.h"
#include "menus/LeveSelectionNew.h"
#include "menus/LevelSelection.h"
#include "menus/MainMenuUI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/engine/Widgets.h"
#include "platform/engine/SceneManager.h"

namespace menus_test {

using fl::Engine;
using fl::GameObject;
using fl::Ref;

inline GameObject& object(Engine& e, const std::string& name, bool active = true, GameObject* parent = nullptr) {
  return e.createObject(name, parent, active);
}

template <class W>
W& widget(Engine& e, const std::string& name, GameObject* parent = nullptr, bool active = true) {
  return object(e, name, active, parent).addComponent<W>();
}

using MenuObject = Ref<GameObject> MainMenuUI::*;

// The five guns for sale: buy control, owned marker, stored key, price.
struct ShopRow {
  const char* name;
  MenuObject buy, equiped;
  std::string_view key;
  int price;
};
inline const std::array<ShopRow, 5> kShopRows{{
    {"Ak47", &MainMenuUI::Ak47Buy, &MainMenuUI::Ak47Equiped, "Ak47", 4000},
    {"Mp5", &MainMenuUI::Mp5Buy, &MainMenuUI::Mp5Equiped, "Mp5", 2000},
    {"ShotGun", &MainMenuUI::ShotGunBuy, &MainMenuUI::ShotGunEquiped, "ShotGun", 5000},
    {"M416", &MainMenuUI::M416Buy, &MainMenuUI::M416Equiped, "M146", 6000},
    {"Sniper", &MainMenuUI::SniperBuy, &MainMenuUI::SniperEquiped, "Sniper", 3000},
}};

// The six guns of the gun panel in selection order, with their selection operation.
struct GunRow {
  const char* name;
  MenuObject model, panel;
  const char* op;
};
inline const std::array<GunRow, 6> kGunRows{{
    {"Pistol", &MainMenuUI::Pistol, &MainMenuUI::PistolInfoPanel, "PistolsPan"},
    {"Ak47", &MainMenuUI::Ak47, &MainMenuUI::Ak47InfoPanel, "Ak47Pan"},
    {"Mp5", &MainMenuUI::Mp5, &MainMenuUI::Mp5InfoPanel, "Mp5Pan"},
    {"ShotGun", &MainMenuUI::ShotGun, &MainMenuUI::ShotGunInfoPanel, "ShotGunPan"},
    {"M416", &MainMenuUI::M416, &MainMenuUI::M416InfoPanel, "M416Pan"},
    {"Sniper", &MainMenuUI::Sniper, &MainMenuUI::SniperInforPanel, "SniperPan"},
}};

// The main menu with its shop: main panel shown, everything else as a
// scene starts it. Created active, so its scene start runs in the next frame.
inline MainMenuUI& buildMainMenu(Engine& e) {
  GameObject& root = object(e, "Menu", false);
  auto& ui = root.addComponent<MainMenuUI>();
  root.addComponent<DeductionMoney>();
  ui.BtnClickClip.name = "btn_click";
  ui.Music = object(e, "Music");
  ui.scores = widget<fl::Text>(e, "Coins");
  ui.scores1 = widget<fl::Text>(e, "ShopCoins");
  ui.MainMenuPanel = object(e, "MainMenuPanel");
  ui.GunPanel = object(e, "GunPanel", false);
  ui.GunTrackPad = object(e, "GunTrackPad", false);
  ui.settingPanel = object(e, "settingPanel", false);
  ui.customizationPanel = object(e, "customizationPanel", false);
  for (const ShopRow& row : kShopRows) {
    ui.*row.buy = object(e, std::string(row.name) + "Buy");
    ui.*row.equiped = object(e, std::string(row.name) + "Equiped", false);
  }
  for (size_t i = 0; i < kGunRows.size(); ++i) {
    ui.*kGunRows[i].model = object(e, std::string(kGunRows[i].name) + "Model", i == 0);
    ui.*kGunRows[i].panel = object(e, std::string(kGunRows[i].name) + "Info", i == 0);
  }
  root.getComponent<DeductionMoney>()->GunPanel = ui.GunPanel;
  root.setActive(true);
  return ui;
}

// The classic level-selection screen: `buttons` level buttons, each with a
// shown "lock" child carrying an image; 40 mission panels and covers; the
// start-mission object with a playing animation.
inline LevelSelection& buildLevelSelection(Engine& e, int buttons, bool multipleLocks = false) {
  GameObject& root = object(e, "LevelSelection", false);
  auto& ls = root.addComponent<LevelSelection>();
  ls.lockSprite.name = "lock";
  ls.multipleLocks = multipleLocks;
  for (int i = 0; i < buttons; ++i) {
    auto& b = widget<fl::Button>(e, "Level" + std::to_string(i + 1));
    b.onClick.push_back({Ref<fl::Component>(&ls), "btnSelectLevel", fl::Value(i + 1)});
    widget<fl::Image>(e, "lock", &b.gameObject()).sprite.name = "lock_scene";
    ls.levels.push_back(b);
    ls.multipleLockSprite.push_back({"lock_" + std::to_string(i + 1)});
  }
  for (int i = 0; i < LevelSelection::kPanels; ++i) {
    ls.mission[i] = object(e, "mission" + std::to_string(i + 1), false);
    ls.Cover[i] = object(e, "Cover" + std::to_string(i + 1), false);
  }
  GameObject& start = object(e, "startmission", false);
  start.addComponent<fl::Animation>().clip = "pulse";
  ls.startmission = start;
  root.setActive(true);
  return ls;
}

// The generated screen: level buttons whose first child carries a label
// (scaled 1.25 by the scene), and the play button with its three parts.
inline LeveSelectionNew& buildGeneratedSelection(Engine& e, int buttons) {
  GameObject& root = object(e, "LevelSelectionNew", false);
  auto& ls = root.addComponent<LeveSelectionNew>();
  for (int i = 0; i < buttons; ++i) {
    auto& b = widget<fl::Button>(e, "Level" + std::to_string(i + 1));
    b.onClick.push_back({Ref<fl::Component>(&ls), "OnSelectLevel", fl::Value(i + 1)});
    auto& label = widget<fl::Text>(e, "Label", &b.gameObject());
    label.text = "?";
    label.gameObject().setLocalScale({1.25f, 1.25f, 1.25f});
    object(e, "Decoration", true, &b.gameObject());
    ls.levels.push_back(b);
  }
  auto& play = widget<fl::Button>(e, "PlayLevel");
  play.onClick.push_back({Ref<fl::Component>(&ls), "GoMission", {}});
  widget<fl::Image>(e, "lock", &play.gameObject());
  widget<fl::Text>(e, "text", &play.gameObject());
  object(e, "SideBars", true, &play.gameObject());
  ls.waddaBtn = play;
  root.setActive(true);
  return ls;
}

// Scene names the menus switch to, as empty scenes.
inline void addTargetScenes(Engine& e) {
  for (const char* name : {"MainMenu", "LevelSelection", "LoadingScene", "GamePlay"})
    if (!e.scenes().exists(name)) e.scenes().addSceneBuilder(name, [](Engine&) {});
}

}  // namespace menus_test
