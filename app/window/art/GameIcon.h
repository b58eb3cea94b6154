// The game's icon, drawn in code: the window shows it, and the build writes
// it as the desktop icon (icon/IconMain.cpp), so both are the same picture.
#pragma once

#include "app/window/art/Pixmap.h"

namespace fl::window {

// 128 x 128, transparent outside its rounded square.
Pixmap gameIcon();

}  // namespace fl::window
