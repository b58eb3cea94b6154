// Every key the game keeps in the store, in one place. Readers and writers
// use these names, never their own string literals; each is a Key, so a
// read through it is an index, not a hash of its text.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/store/Key.h"

namespace keys {

using fl::store::Key;

// Progress (written all eight at a time by Preferences).
inline constexpr Key Level{"level"};                  // int, 1: level to play next, 1-based
inline constexpr Key LevelUnlock{"levelUnlock"};      // int, 1: highest unlocked level
inline constexpr Key Score{"score"};                  // int, 0: coin balance
inline constexpr Key RateUs{"rateUs"};                // int, 1: main-menu openings counter
inline constexpr Key Control{"control"};              // int, 1: kept, unused
inline constexpr Key SwordSelected{"swordSelected"};  // int, 1: kept, unused
inline constexpr Key Sword1Unlock{"sword1Unlock"};    // int, 0: kept, unused
inline constexpr Key Sword2Unlock{"sword2Unlock"};    // int, 0: kept, unused

// Weapons bought in the shop: only the int 1 means owned.
inline constexpr Key Ak47{"Ak47"};
inline constexpr Key ShotGun{"ShotGun"};
inline constexpr Key M416{"M146"};  // the M416 rifle; the key is spelled M146
inline constexpr Key Mp5{"Mp5"};
inline constexpr Key Sniper{"Sniper"};
inline constexpr int32_t Owned = 1;

// Ads switched off for good when it holds 1.
inline constexpr Key RemoveAds{"removeAds"};
// Levels won, one bit each (bit 0: level 1); read only for the level buttons' marks.
inline constexpr Key WonLevels{"wonLevels"};
// The player's choice on personalised ads, asked before any ad network
// starts when the build requires it (ads.consent=required): string
// "accepted" or "declined"; absent until the player chose.
inline constexpr Key AdConsent{"adsConsent"};
inline constexpr std::string_view ConsentAccepted = "accepted";
inline constexpr std::string_view ConsentDeclined = "declined";
// Running total of the daily rewards claimed.
inline constexpr Key DailyRewardTotal{"MY_REWARD_KEY"};

// The touch-control layout: a string flag ("true" once moved) and three
// float coordinates per control, in screen pixels from the bottom-left;
// beside them, keys of our own that an older layout simply lacks: the
// control's size and opacity (floats, factors of the scene's: 0.5-2 and
// 0.2-1, 1 when absent) and the edge or corner it keeps its distance to
// on another screen shape (string, LayoutAnchor.h; absent: by thirds).
struct ControlKeys {
  std::string_view name;  // the control, and the field that holds it
  Key flag;
  Key x, y, z;
  Key size, opacity, anchor;

  // Every key of the control, the original four first.
  std::array<std::reference_wrapper<const Key>, 7> all() const { return {flag, x, y, z, size, opacity, anchor}; }
};
inline constexpr std::string_view Customized = "true";

inline constexpr std::array<ControlKeys, 11> Controls{{
    {"Fire", Key{"Customized1"}, Key{"FireX"}, Key{"FireY"}, Key{"FireZ"}, Key{"FireSize"}, Key{"FireOpacity"},
     Key{"FireAnchor"}},
    {"Zoom", Key{"Customized2"}, Key{"ZoomX"}, Key{"ZoomY"}, Key{"ZoomZ"}, Key{"ZoomSize"}, Key{"ZoomOpacity"},
     Key{"ZoomAnchor"}},
    {"GunChange", Key{"Customized3"}, Key{"GunChangeX"}, Key{"GunChangeY"}, Key{"GunChangeZ"}, Key{"GunChangeSize"},
     Key{"GunChangeOpacity"}, Key{"GunChangeAnchor"}},
    {"GunPickup", Key{"Customized4"}, Key{"GunPickupX"}, Key{"GunPickupY"}, Key{"GunPickupZ"}, Key{"GunPickupSize"},
     Key{"GunPickupOpacity"}, Key{"GunPickupAnchor"}},
    {"GunDrop", Key{"Customized5"}, Key{"GunDropX"}, Key{"GunDropY"}, Key{"GunDropZ"}, Key{"GunDropSize"},
     Key{"GunDropOpacity"}, Key{"GunDropAnchor"}},
    {"Jump", Key{"Customized6"}, Key{"JumpX"}, Key{"JumpY"}, Key{"JumpZ"}, Key{"JumpSize"}, Key{"JumpOpacity"},
     Key{"JumpAnchor"}},
    {"Movement", Key{"Customized7"}, Key{"MovementX"}, Key{"MovementY"}, Key{"MovementZ"}, Key{"MovementSize"},
     Key{"MovementOpacity"}, Key{"MovementAnchor"}},
    {"Reload", Key{"Customized8"}, Key{"ReloadX"}, Key{"ReloadY"}, Key{"ReloadZ"}, Key{"ReloadSize"},
     Key{"ReloadOpacity"}, Key{"ReloadAnchor"}},
    {"Run", Key{"Customized9"}, Key{"RunX"}, Key{"RunY"}, Key{"RunZ"}, Key{"RunSize"}, Key{"RunOpacity"},
     Key{"RunAnchor"}},
    {"Crouch", Key{"Customized10"}, Key{"CrouchX"}, Key{"CrouchY"}, Key{"CrouchZ"}, Key{"CrouchSize"},
     Key{"CrouchOpacity"}, Key{"CrouchAnchor"}},
    {"Gernade", Key{"Customized11"}, Key{"GernadeX"}, Key{"GernadeY"}, Key{"GernadeZ"}, Key{"GernadeSize"},
     Key{"GernadeOpacity"}, Key{"GernadeAnchor"}},
}};

// Three layout slots the player saves the whole layout to and loads it
// from: "LayoutSlot<n>" = "saved" marks a saved slot, and each layout key
// present at the save is copied under "LayoutSlot<n>/" plus its name.
inline constexpr std::string_view LayoutSlotPrefix = "LayoutSlot";
inline constexpr std::string_view LayoutSlotSaved = "saved";
inline constexpr int LayoutSlotCount = 3;

}  // namespace keys
