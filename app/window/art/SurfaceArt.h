// Textures of 3-D surfaces, made in code by name: what a material's
// "texture" names. Known families (checker, bricks, grass, water0/1/2,
// metal, concrete, sand, wood, road, rock, camo, dirt, tiles, roof) are matched by
// the name's words; any other name gets a faint speckle, so the material's
// colour shows as it is. The pictures tile seamlessly.
#pragma once

#include <string>
#include <string_view>

#include "app/window/art/Pixmap.h"

namespace fl::window {

enum class SurfaceKind { Plain, Checker, Bricks, Grass, Water, Metal, Concrete, Sand, Wood, Road, Rock, Camo, Dirt, Tiles, Roof };

SurfaceKind surfaceKindOf(std::string_view name);

constexpr int kSurfaceSize = 128;

// Water frames ("water0", "water1", "water2") differ by phase.
Pixmap makeSurface(std::string_view name);

}  // namespace fl::window
