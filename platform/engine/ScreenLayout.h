// Where the widgets of the game's reference screen (1280 x 720) sit on a
// display of any size and shape. Positions stay reference pixels
// everywhere in the game (stored layouts, pointer positions); only the
// front end that draws and the pointer router that hit-tests use this, and
// both through place(), so what is drawn is what a touch hits.
//
// The display is measured in units of one reference pixel drawn `scale`
// device pixels wide. Each axis of a container (the screen's safe area, or
// a parent widget) is split in thirds: a point in an outer third keeps its
// distance to that edge, the middle third takes up what is left over, so
// controls stay in the corners a player's thumbs know and the crosshair
// stays in the middle. A widget keeps its size and is moved by its centre;
// one inside its container spanning most of it stretches with it (backgrounds,
// panels), and its children are placed inside it the same way. In a
// container taller than made for, a control in the middle rows at either
// side keeps its distance to the bottom instead, with the controls below
// it where an upright phone's thumbs reach, and a block there (a card, a
// list, taller than a third) its distance to the centre line. A widget
// anchored on an axis (RectWidget::anchor) keeps its distance to that edge
// or to the centre line instead, wherever it lies.
#pragma once

#include <array>

#include "platform/base/Math.h"
#include "platform/engine/Widgets.h"

namespace fl {

class ScreenLayout {
 public:
  using Rect = std::array<float, 4>;  // left, bottom, right, top

  // The identity: a display of exactly the reference screen.
  ScreenLayout() = default;
  // A display of `pixels` device pixels, with insets (left, bottom, right,
  // top, device pixels) that the platform keeps clear (notches, rounded
  // corners): controls stay inside them, full-screen backgrounds do not.
  static ScreenLayout fit(Vec2 reference, Vec2 pixels, Rect safeInsets = {0, 0, 0, 0});

  bool identity() const { return identity_; }
  Vec2 reference() const { return reference_; }
  Vec2 display() const { return display_; }  // units
  float scale() const { return scale_; }      // device pixels per unit
  Rect safeArea() const { return safe_; }     // units

  // A reference point on the display (units, bottom-left origin), and back.
  Vec2 toDisplay(Vec2 p) const;
  Vec2 toReference(Vec2 d) const;
  // Where a widget is drawn and hit (units).
  Rect place(const RectWidget& w) const;
  // The reference point a pointer reports when it is at the centre of the
  // widget as placed: where a finger taps it.
  Vec2 pointerAt(const RectWidget& w) const;

 private:
  Rect placeIn(const Rect& r, const Rect& container, const Rect& placed, const Rect& outer,
               const std::array<Anchor, 2>& anchor) const;

  Vec2 reference_{1280, 720};
  Vec2 display_{1280, 720};
  float scale_ = 1;
  Rect safe_{0, 0, 1280, 720};
  bool identity_ = true;
};

}  // namespace fl
