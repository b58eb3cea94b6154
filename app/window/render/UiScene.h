// What the UI pass draws this frame: every active widget of the loaded
// scenes, in draw order (layer, then scene order, so a child is drawn over
// its parent), with the look its state gives it, and the minimap's blips
// right over the picture of its widget. Pure data, no OpenGL, so the order
// and the press states are testable without a window.
#pragma once

#include <array>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/window/art/SpriteArt.h"
#include "app/window/render/MiniMapView.h"
#include "platform/engine/Widgets.h"

namespace fl {
class Engine;
}

namespace fl::window {

struct UiItem {
  enum class Kind { Picture, Label, Map };
  Kind kind = Kind::Picture;
  const RectWidget* widget = nullptr;
  std::array<float, 4> rect{};  // left, bottom, right, top (display units, as placed by the layout)
  int layer = 0;
  // Pictures.
  std::string sprite;
  SpriteStyle style;  // already tinted and shaded for the state
  Color tint = Color::white();  // for icons
  FillMethod fillMethod = FillMethod::None;
  float fill = 1;
  bool pressed = false;   // a pointer holds its button
  bool disabled = false;  // its button does not take presses
  // Labels.
  std::string text;
  int fontSize = 24;
  TextAlign align = TextAlign::Center;
  float scale = 1;  // the object's scale, applied to the font size
  // Maps: the blips, over the picture of the map's widget (the item before).
  MapPicture map;
};

// Widget objects a pointer holds now (PointerRouter::heldBy of the
// pointers the front end has down).
using HeldObjects = std::unordered_set<const GameObject*>;

std::vector<UiItem> collectUi(Engine& engine, const HeldObjects& held);

// A clock label's face: whole seconds as m:ss ("291" is "4:51"); a count
// below zero shows "0:00"; text that is not a whole number is left as it is.
std::string clockFace(const std::string& seconds);

// Shading for a button's state, applied to a style or a tint.
Color pressedShade(Color c);
Color disabledShade(Color c);

}  // namespace fl::window
