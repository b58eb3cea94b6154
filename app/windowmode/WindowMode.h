// The --window mode: the game in a window, optionally fed a drive script,
// with a screenshot or a frame-rate report.
#pragma once

#include "app/cli/Options.h"

namespace fl {
class Engine;
}

namespace fl::app {

class SocketDriver;
class Recorder;
class Replayer;

// What else the run has going, each optional: the driver's socket, a
// recording being written, a recording being replayed.
struct WindowRunParts {
  SocketDriver* socket = nullptr;
  Recorder* recorder = nullptr;
  Replayer* replayer = nullptr;
};

// Returns an exit code of fireline (0 clean, 3 no window could be opened,
// 5 a replay that differs).
int runWindowMode(Engine& engine, const Options& options, const WindowRunParts& parts);

}  // namespace fl::app
