// The guns' pictures in the shop and on the controls: each of the game's
// guns has its own silhouette, picked by the words of its picture name
// ("gun_mp5", "icon_sniper"), so they tell apart at a glance.
#pragma once

#include <string_view>

#include "app/window/art/IconCanvas.h"

namespace fl::window {

enum class GunModel { Rifle, Pistol, Ak47, Mp5, Shotgun, M416, Sniper };

// Rifle for a name that names none of the game's guns.
GunModel gunModelOf(std::string_view name);

void paintGun(Canvas& c, GunModel model);

}  // namespace fl::window
