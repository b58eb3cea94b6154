// The layout editor's tools beyond dragging: the size and opacity of each
// control (the panel's sliders, or a pinch on the control), the three
// layout slots, and the screen edge a dropped control keeps to on another
// screen shape. A run setting turns them on; off, the panel shows and
// stores only what dragging always did.
#pragma once

#include <string_view>

#include "platform/engine/Settings.h"

namespace layoutTools {

inline constexpr std::string_view Key = "controls.layoutTools";

inline bool enabled(const fl::Settings& settings) { return settings.getBool(Key, false); }

}  // namespace layoutTools
