// The main menu: its panels, the click sound, the music switch, the coin
// display, the buttons that leave the menu, and the weapon shop's gun panels
// (purchases themselves are DeductionMoney's).
#pragma once

#include "core/SettingsPanels.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Media.h"
#include "platform/engine/Widgets.h"

class MainMenuUI : public fl::Behaviour {
 public:
  // Sound and music.
  fl::AudioClip BtnClickClip;
  fl::Ref<fl::AudioSource> srcBtnClick;  // made at scene start, on this object
  fl::Ref<fl::GameObject> Music;         // active = music on

  // Coin display.
  fl::Ref<fl::Text> scores;
  fl::Ref<fl::Text> scores1;
  int myscore = 0;

  // Panels.
  fl::Ref<fl::GameObject> MainMenuPanel;
  fl::Ref<fl::GameObject> GunPanel;
  fl::Ref<fl::GameObject> GunTrackPad;
  fl::Ref<fl::GameObject> settingPanel;
  fl::Ref<fl::GameObject> customizationPanel;

  // Shop: buy control and owned marker per gun.
  fl::Ref<fl::GameObject> Ak47Buy, Mp5Buy, ShotGunBuy, M416Buy, SniperBuy;
  fl::Ref<fl::GameObject> Ak47Equiped, Mp5Equiped, ShotGunEquiped, M416Equiped, SniperEquiped;

  // Shop: model and information panel per gun.
  fl::Ref<fl::GameObject> Pistol, Ak47, Mp5, ShotGun, M416, Sniper;
  fl::Ref<fl::GameObject> PistolInfoPanel, Ak47InfoPanel, Mp5InfoPanel, ShotGunInfoPanel, M416InfoPanel,
      SniperInforPanel;

  void start() override;

  void _Update();
  void PlaySound();

  void btn_Play();
  void btn_rate_Now();
  void btn_More_Pine();
  void btn_RemoveAds();
  void GunPan();
  void BackToMainMenu();
  void SettingOn();
  void SetingBack();
  void CustomizationOn();
  void CustomizationSave();
  void SoundOn();
  void SoundOff();
  void ExitYes();

  // Gun selection: the chosen gun's model and panel shown, the other five hidden.
  void PistolsPan();
  void Ak47Pan();
  void Mp5Pan();
  void ShotGunPan();
  void M416Pan();
  void SniperPan();

 private:
  SettingsPanels settingsPanels() const { return {settingPanel, customizationPanel}; }
  void showGun(int index);
};
