/*
 * Turns a run length into a number of frames, steps the engine that many times with a fixed frame
 * time and no waiting, and prints one summary line.
 */
#include "app/cli/HeadlessRun.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/SceneManager.h"

namespace fl::app {

long long framesFor(double seconds, double frameSeconds) {
  // The small slack keeps 3.0 s of 1/60 s frames at 180, not 181.
  double n = std::ceil(seconds / frameSeconds - 1e-9);
  // NaN fails n > 0 as zero and negatives do, so none of them reaches the cast.
  return n > 0 ? static_cast<long long>(n) : 0;
}

void runHeadless(Engine& engine, const Options& options, std::ostream& out, const std::function<bool()>& betweenFrames) {
  const long long frames =
      options.frames ? *options.frames : framesFor(options.seconds.value_or(kDefaultHeadlessSeconds), options.frameSeconds);
  const uint64_t switchesBefore = engine.scenes().switchCount();
  long long ran = 0;
  // ran outlives the loop since the summary reports the frames really run, fewer than asked when
  // betweenFrames stops it.
  for (; ran < frames; ++ran) {
    if (betweenFrames && !betweenFrames()) break;
    engine.runFrame(options.frameSeconds);
  }

  char line[160];
  std::snprintf(line, sizeof line, "headless: %lld frames, %.2f s of game time, %llu scene switches, %lld error lines",
                ran, engine.time().time, static_cast<unsigned long long>(engine.scenes().switchCount() - switchesBefore),
                // Every error line of the run, those of the boot included.
                static_cast<long long>(engine.log().count(LogLevel::Error)));
  out << line << ", scene \"" << engine.scenes().activeScene() << "\" at the end\n";
  out.flush();
}

}  // namespace fl::app
