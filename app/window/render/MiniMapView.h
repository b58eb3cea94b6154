// The minimap as the head-up display draws it over its widget: each blip's
// place in screen pixels (forward up, the player in the middle), its
// colour by kind, the objective at the edge when it lies beyond the range,
// where north is, and the size of the marks. Numbers only, no OpenGL.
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

// Where the map's edge meets the line from the middle towards `offset`
// (any length but zero), kept `inset` pixels inside; the ellipse in the
// rect when round. Nullopt for no direction, no room or a value that is
// not a number.
std::optional<Vec2> edgePoint(Vec2 offset, const ScreenRect& rect, bool round, float inset);

Color mapIconColour(kits::MapIcon kind);

struct MapMark {
  Vec2 at;  // screen pixels
  Color colour;
  bool beyond = false;  // past the range, held at the edge
};

struct MapPicture {
  ScreenRect rect{};
  bool round = false;
  float markSize = 0;   // a blip's diameter, pixels
  float arrowSize = 0;  // the player's arrow, pixels
  std::vector<MapMark> marks;
  std::optional<Vec2> north;  // the north mark's middle, at the edge; none without a player
  float northSize = 0;        // its diameter, pixels
  // Where the map stands, for the level's plan under the marks: the
  // player's ground place (x, z), heading (radians clockwise from +z) and
  // the metres a pixel spans across and up the map. No player: no plan.
  bool centred = false;
  Vec2 centre{};
  float heading = 0;
  Vec2 pixelMetres{};
};

// The plan's picture coordinates (u east, v south, 0..1 over its extent of
// `extent` metres from its north-west corner at `origin` = (min x, max z))
// at a point `local` pixels from the map's middle (x right, y up): the map
// turned with the player as its blips are.
Vec2 planUv(const MapPicture& map, Vec2 origin, Vec2 extent, Vec2 local);

// Marks and arrow scale with the map; blips keep clear of the widget's
// border (borderWidth pixels wide).
MapPicture mapPictureOf(const kits::MiniMap& map, const ScreenRect& rect, bool round, float borderWidth);

}  // namespace fl::window
