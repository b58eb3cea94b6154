// The operating system's activity indicator, as the splash, the loading
// screen and level selection show it: the large style, then started. The
// game never stops it; the engine takes it away when the next scene shows.
#pragma once

#include "platform/engine/Services.h"

namespace busy {

inline void show(fl::Services& services) {
  services.setIndicatorStyle(fl::IndicatorStyle::Large);
  services.startIndicator();
}

}  // namespace busy
