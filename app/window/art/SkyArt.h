// The sky's cloud layer, made in code: how much cloud covers each point of
// a flat layer over the level, as a picture the sky's shader looks up in
// place of working the pattern out for every pixel of the sky.
#pragma once

#include "app/window/art/Pixmap.h"

namespace fl::window {

// The layer's half-width in its own units. The sky looks it up at
// d.xz / (d.y + 0.12) * 1.6 for a view direction d; its clouds fade out
// 0.02 above the horizon, at most 11.5 from the middle.
constexpr float kCloudExtent = 12;

// The cover at a point of the layer, 0 clear .. 1 cloud.
float cloudCover(float x, float y);

// The cover over -kCloudExtent..kCloudExtent both ways, `texels` square, in
// every channel (x along a row, y down the rows).
Pixmap cloudLayer(int texels);

}  // namespace fl::window
