// Runs a recording again on an engine made from its header (see
// startStore and the header's seed, settings and frame time): before each
// frame it runs the commands kept for it and puts the kept input in place
// of whatever else was fed; after each kept check it compares the state,
// and stops at the first difference.
#pragma once

#include <memory>
#include <string>

#include "app/replay/Recording.h"

namespace fl {
class Engine;
}

namespace fl::app {

class DriverSession;

// The store as the recording found it, in the engine's (fresh) store.
void startStore(Engine& engine, const RecordingHeader& header);

class Replayer {
 public:
  Replayer(Engine& engine, Recording recording);
  ~Replayer();
  Replayer(const Replayer&) = delete;
  Replayer& operator=(const Replayer&) = delete;

  // Frames left to run, and how long the next one lasts.
  bool framesLeft() const;
  double nextFrameSeconds() const;
  // Runs every frame the recording holds, headless, unless the state
  // differs first; then the commands kept for after the last frame.
  void runAll();
  // After the last frame (runAll does this).
  void finish();

  bool differs() const { return !difference_.empty(); }
  // "frame 240: the state differs from the recording in ...".
  const std::string& difference() const { return difference_; }
  uint64_t checksMatched() const { return matched_; }
  const Recording& recording() const { return recording_; }

 private:
  void beforeFrame();
  void afterFrame();
  void runCommands(const RecordedFrame& f);

  Engine& engine_;
  Recording recording_;
  std::unique_ptr<DriverSession> session_;
  size_t nextFrame_ = 0, nextCheck_ = 0;
  uint64_t matched_ = 0, lastMatched_ = 0;
  std::string difference_;
  bool finished_ = false;
};

}  // namespace fl::app
