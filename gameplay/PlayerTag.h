// Trigger volumes of the gameplay scene react to the player alone, known by
// its scene tag (the player character and the player's car carry it).
#pragma once

#include <string_view>

#include "platform/engine/GameObject.h"

inline constexpr std::string_view kPlayerTag = "Player";

inline bool isPlayer(const fl::GameObject& o) { return o.compareTag(kPlayerTag); }
