// Where on the screen the sky has to be shaded. Under the horizon the sky
// is the horizon's colour, which the screen is cleared to, so only the part
// above it is shaded: about half the screen when the player looks level,
// none when looking down. A sun low enough for its glow to reach under the
// horizon needs the whole screen.
#pragma once

#include <vector>

#include "app/window/render/WorldScene.h"

namespace fl::window {

// A convex polygon in normalised device coordinates, corners in order (a
// triangle fan); empty when none of the sky shows.
std::vector<Vec2> skyRegion(const View& view, Vec3 towardsSun);

}  // namespace fl::window
