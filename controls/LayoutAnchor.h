// The edge or corner a dropped control keeps its distance to on another
// screen shape, and its stored word: an edge ("left", "right", "bottom",
// "top"), or a corner as its two edges ("bottom-left", "top-right", ...).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Math.h"
#include "platform/engine/Widgets.h"

namespace layoutAnchor {

using Anchors = std::array<fl::Anchor, 2>;  // x, y

// The nearest edge or corner of a screen of `screen` pixels to a control
// centred at p: on each axis the outer third it lies in; a control in the
// middle of both axes takes the nearest of the four edges.
Anchors nearest(fl::Vec2 p, fl::Vec2 screen);
std::string word(const Anchors& a);
// Nothing for a word that is not one of the eight.
std::optional<Anchors> parse(std::string_view word);

}  // namespace layoutAnchor
