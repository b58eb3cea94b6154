// Every key the game keeps in the store, in one place. Readers and writers
// use these names, never their own string literals.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace keys {

// Progress (written all eight at a time by Preferences).
inline constexpr std::string_view Level = "level";                // int, 1: level to play next, 1-based
inline constexpr std::string_view LevelUnlock = "levelUnlock";    // int, 1: highest unlocked level
inline constexpr std::string_view Score = "score";                // int, 0: coin balance
inline constexpr std::string_view RateUs = "rateUs";              // int, 1: main-menu openings counter
inline constexpr std::string_view Control = "control";            // int, 1: kept, unused
inline constexpr std::string_view SwordSelected = "swordSelected";  // int, 1: kept, unused
inline constexpr std::string_view Sword1Unlock = "sword1Unlock";  // int, 0: kept, unused
inline constexpr std::string_view Sword2Unlock = "sword2Unlock";  // int, 0: kept, unused

// Weapons bought in the shop: only the int 1 means owned.
inline constexpr std::string_view Ak47 = "Ak47";
inline constexpr std::string_view ShotGun = "ShotGun";
inline constexpr std::string_view M416 = "M146";  // the M416 rifle; the key is spelled M146
inline constexpr std::string_view Mp5 = "Mp5";
inline constexpr std::string_view Sniper = "Sniper";
inline constexpr int32_t Owned = 1;

// Ads switched off for good when it holds 1.
inline constexpr std::string_view RemoveAds = "removeAds";
// The player's choice on personalised ads, asked before any ad network
// starts when the build requires it (ads.consent=required): string
// "accepted" or "declined"; absent until the player chose.
inline constexpr std::string_view AdConsent = "adsConsent";
inline constexpr std::string_view ConsentAccepted = "accepted";
inline constexpr std::string_view ConsentDeclined = "declined";
// Running total of the daily rewards claimed.
inline constexpr std::string_view DailyRewardTotal = "MY_REWARD_KEY";

// The touch-control layout: a string flag ("true" once moved) and three
// float coordinates per control, in screen pixels from the bottom-left;
// beside them, keys of our own that an older layout simply lacks: the
// control's size and opacity (floats, factors of the scene's: 0.5-2 and
// 0.2-1, 1 when absent) and the edge or corner it keeps its distance to
// on another screen shape (string, LayoutAnchor.h; absent: by thirds).
struct ControlKeys {
  std::string_view name;  // the control, and the field that holds it
  std::string_view flag;
  std::string_view x, y, z;
  std::string_view size, opacity, anchor;

  // Every key of the control, the original four first.
  std::array<std::string_view, 7> all() const { return {flag, x, y, z, size, opacity, anchor}; }
};
inline constexpr std::string_view Customized = "true";

inline constexpr std::array<ControlKeys, 11> Controls{{
    {"Fire", "Customized1", "FireX", "FireY", "FireZ", "FireSize", "FireOpacity", "FireAnchor"},
    {"Zoom", "Customized2", "ZoomX", "ZoomY", "ZoomZ", "ZoomSize", "ZoomOpacity", "ZoomAnchor"},
    {"GunChange", "Customized3", "GunChangeX", "GunChangeY", "GunChangeZ", "GunChangeSize", "GunChangeOpacity",
     "GunChangeAnchor"},
    {"GunPickup", "Customized4", "GunPickupX", "GunPickupY", "GunPickupZ", "GunPickupSize", "GunPickupOpacity",
     "GunPickupAnchor"},
    {"GunDrop", "Customized5", "GunDropX", "GunDropY", "GunDropZ", "GunDropSize", "GunDropOpacity", "GunDropAnchor"},
    {"Jump", "Customized6", "JumpX", "JumpY", "JumpZ", "JumpSize", "JumpOpacity", "JumpAnchor"},
    {"Movement", "Customized7", "MovementX", "MovementY", "MovementZ", "MovementSize", "MovementOpacity",
     "MovementAnchor"},
    {"Reload", "Customized8", "ReloadX", "ReloadY", "ReloadZ", "ReloadSize", "ReloadOpacity", "ReloadAnchor"},
    {"Run", "Customized9", "RunX", "RunY", "RunZ", "RunSize", "RunOpacity", "RunAnchor"},
    {"Crouch", "Customized10", "CrouchX", "CrouchY", "CrouchZ", "CrouchSize", "CrouchOpacity", "CrouchAnchor"},
    {"Gernade", "Customized11", "GernadeX", "GernadeY", "GernadeZ", "GernadeSize", "GernadeOpacity", "GernadeAnchor"},
}};

// Three layout slots the player saves the whole layout to and loads it
// from: "LayoutSlot<n>" = "saved" marks a saved slot, and each layout key
// present at the save is copied under "LayoutSlot<n>/" plus its name.
inline constexpr std::string_view LayoutSlotPrefix = "LayoutSlot";
inline constexpr std::string_view LayoutSlotSaved = "saved";
inline constexpr int LayoutSlotCount = 3;

}  // namespace keys
