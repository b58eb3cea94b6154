// Turns what the engine's audio sources and buttons did in a frame into
// sounds: a click when a button is pressed, a sound whenever a source's
// play count rises, and the music of the first looping source that plays a
// music clip. Nothing sounds while the global audio pause is on.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "app/window/audio/SoundBank.h"

namespace fl {
class Engine;
}

namespace fl::window {

class AudioWatcher {
 public:
  explicit AudioWatcher(SoundSink& sink) : sink_(sink) {}
  // After each frame.
  void update(Engine& engine);
  const std::string& music() const { return music_; }

 private:
  struct Seen {
    int count = 0;
    uint64_t frame = 0;
  };
  // True when the count rose since the last look, or, on first sight, when
  // it was raised at or after `since` (the previous frame's time: a source
  // that plays as it appears between frames is started at that time).
  bool rose(uint64_t key, int count, double lastAt, double since, uint64_t frame);

  SoundSink& sink_;
  std::unordered_map<uint64_t, Seen> seen_;
  std::string music_;
  double lastFrameTime_ = -1;
  uint64_t frame_ = 0;
};

}  // namespace fl::window
