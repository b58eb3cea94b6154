// Every key the game keeps in the store, in one place. Readers and writers
// use these names, never their own string literals; each is a Key, so a
// read through it is an index, not a hash of its text.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/store/Key.h"

namespace keys {

using fl::store::Key;

// Progress (written all eight at a time by Preferences).
inline constexpr Key Level{"level"};                // int, 1: level to play next, 1-based
inline constexpr Key LevelUnlock{"levelUnlock"};    // int, 1: highest unlocked level
inline constexpr Key Score{"score"};                // int, 0: coin balance
inline constexpr Key RateUs{"rateUs"};              // int, 1: main-menu openings counter
inline constexpr Key Control{"control"};            // int, 1: kept, unused
inline constexpr Key SwordSelected{"swordSelected"};  // int, 1: kept, unused
inline constexpr Key Sword1Unlock{"sword1Unlock"};  // int, 0: kept, unused
inline constexpr Key Sword2Unlock{"sword2Unlock"};  // int, 0: kept, unused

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
// Running total of the daily rewards claimed.
inline constexpr Key DailyRewardTotal{"MY_REWARD_KEY"};

// The touch-control layout: a string flag ("true" once moved) and three
// float coordinates per control, in screen pixels from the bottom-left.
struct ControlKeys {
  std::string_view name;  // the control, and the field that holds it
  Key flag;
  Key x, y, z;
};
inline constexpr std::string_view Customized = "true";

inline constexpr std::array<ControlKeys, 11> Controls{{
    {"Fire", Key{"Customized1"}, Key{"FireX"}, Key{"FireY"}, Key{"FireZ"}},
    {"Zoom", Key{"Customized2"}, Key{"ZoomX"}, Key{"ZoomY"}, Key{"ZoomZ"}},
    {"GunChange", Key{"Customized3"}, Key{"GunChangeX"}, Key{"GunChangeY"}, Key{"GunChangeZ"}},
    {"GunPickup", Key{"Customized4"}, Key{"GunPickupX"}, Key{"GunPickupY"}, Key{"GunPickupZ"}},
    {"GunDrop", Key{"Customized5"}, Key{"GunDropX"}, Key{"GunDropY"}, Key{"GunDropZ"}},
    {"Jump", Key{"Customized6"}, Key{"JumpX"}, Key{"JumpY"}, Key{"JumpZ"}},
    {"Movement", Key{"Customized7"}, Key{"MovementX"}, Key{"MovementY"}, Key{"MovementZ"}},
    {"Reload", Key{"Customized8"}, Key{"ReloadX"}, Key{"ReloadY"}, Key{"ReloadZ"}},
    {"Run", Key{"Customized9"}, Key{"RunX"}, Key{"RunY"}, Key{"RunZ"}},
    {"Crouch", Key{"Customized10"}, Key{"CrouchX"}, Key{"CrouchY"}, Key{"CrouchZ"}},
    {"Gernade", Key{"Customized11"}, Key{"GernadeX"}, Key{"GernadeY"}, Key{"GernadeZ"}},
}};

}  // namespace keys
