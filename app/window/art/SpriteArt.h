// How a picture named by a widget looks. The game names its pictures
// ("btn_play", "coin", "lock", "panel_bg"); the front end draws them in
// code: shapes (panels, buttons, bars, frames) are drawn by the UI shader
// at any size with crisp corners, icons are small pictures made here.
// Names are matched by their words; an unknown name is a rounded panel.
#pragma once

#include <string_view>

#include "app/window/art/Pixmap.h"
#include "platform/base/Math.h"

namespace fl::window {

enum class SpriteLook { Solid, Panel, Button, Bar, Frame, Icon };

enum class IconKind {
  None, Coin, Lock, Check, Close, Gun, Map, Chevrons, Crosshair, ArrowUp, ArrowDown, Reload, Run, Grenade,
  Plus, Minus, Scope, Ring, Knob, Swap, Pause, Star,
  // Bare white symbols that buttons carry over their shape.
  Gear, More, NoAds, Cross, Back, Briefing,
  // The player's arrow in the middle of the minimap, pointing up.
  Heading
};

struct SpriteStyle {
  SpriteLook look = SpriteLook::Panel;
  Color top{1, 1, 1, 1}, bottom{1, 1, 1, 1};  // fill gradient
  Color border{1, 1, 1, 0};
  float radius = 0;       // corner radius, pixels
  float borderWidth = 0;  // pixels
  IconKind icon = IconKind::None;  // Icon: the picture; other looks: a symbol drawn over the shape
};

SpriteStyle spriteStyleOf(std::string_view name);

// The colours a shape is drawn in under a widget's colour. An untinted
// (white) widget shows the style's own colours; a tinted one shows the
// tint, shaded like the style, as a white picture under a tint would.
SpriteStyle tinted(const SpriteStyle& style, Color tint);

constexpr int kIconSize = 128;
// The picture name varies pictures of one kind: a gun's silhouette comes
// from its words (GunArt.h), a map's land from a hash of it.
Pixmap makeIcon(IconKind kind, std::string_view name);

}  // namespace fl::window
