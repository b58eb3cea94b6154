// The --window mode: the game in a window, optionally fed a drive script,
// with a screenshot or a frame-rate report.
#pragma once

#include "app/cli/Options.h"

namespace fl {
class Engine;
}

namespace fl::app {

// Returns an exit code of fireline (0 clean, 3 no window could be opened).
int runWindowMode(Engine& engine, const Options& options);

}  // namespace fl::app
