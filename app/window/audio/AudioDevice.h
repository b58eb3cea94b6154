// The SDL audio device that plays a SoundBank. Opening may fail (no sound
// card, no sound server): the window then runs silently with one log line.
#pragma once

#include <cstdint>
#include <string>

#include "app/window/audio/SoundBank.h"

namespace fl::window {

class AudioDevice {
 public:
  explicit AudioDevice(SoundBank& bank);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool open() const { return device_ != 0; }
  const std::string& problem() const { return problem_; }

 private:
  static void callback(void* self, uint8_t* stream, int bytes);
  SoundBank& bank_;
  uint32_t device_ = 0;
  std::string problem_;
};

}  // namespace fl::window
