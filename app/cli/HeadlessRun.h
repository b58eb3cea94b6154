// A headless run without the autopilot: the first scene runs on its own for
// a stretch of game time at full speed, then one summary line is printed.
#pragma once

#include <functional>
#include <ostream>

#include "app/cli/Options.h"
#include "platform/engine/Engine.h"

namespace fl::app {

constexpr double kDefaultHeadlessSeconds = 10;

// Frames that cover `seconds` of frames of `frameSeconds` each (the last
// one may end past it), as the driver's advance counts them.
long long framesFor(double seconds, double frameSeconds);

// Runs options.frames frames, or options.seconds (default 10 s) of frames,
// of the booted engine and writes the summary line to out. betweenFrames,
// when given, runs before each frame and ends the run early with false.
void runHeadless(Engine& engine, const Options& options, std::ostream& out,
                 const std::function<bool()>& betweenFrames = {});

}  // namespace fl::app
