// The minimap as the head-up display draws it over its widget: each blip's
// place in screen pixels (forward up, the player in the middle), its
// colour by kind, and the size of the marks. Numbers only, no OpenGL.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "platform/kits/minimap/MiniMap.h"

namespace fl::window {

using ScreenRect = std::array<float, 4>;  // left, bottom, right, top

// Where a blip `offset` metres from the player (x right, y ahead) goes on a
// map of `range` metres from its middle to its edge drawn in `rect`, kept
// `inset` pixels inside the edge. Nullopt when it lies outside the map
// (the ellipse in the rect when round, else the rect), when the map has no
// room or no range, or for a value that is not a number.
std::optional<Vec2> mapPoint(Vec2 offset, float range, const ScreenRect& rect, bool round, float inset);

Color mapIconColour(kits::MapIcon kind);

struct MapMark {
  Vec2 at;  // screen pixels
  Color colour;
};

struct MapPicture {
  ScreenRect rect{};
  bool round = false;
  float markSize = 0;   // a blip's diameter, pixels
  float arrowSize = 0;  // the player's arrow, pixels
  std::vector<MapMark> marks;
};

// Marks and arrow scale with the map; blips keep clear of the widget's
// border (borderWidth pixels wide).
MapPicture mapPictureOf(const kits::MiniMap& map, const ScreenRect& rect, bool round, float borderWidth);

}  // namespace fl::window
