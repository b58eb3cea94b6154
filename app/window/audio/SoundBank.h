// What the window plays: one-shot sounds and one music loop, mixed for the
// audio device. play(clip) and setMusic(clip) take scene clip names; the
// device thread pulls samples with mix(). Without an audio device the bank
// still works, silently (nothing pulls).
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "app/window/audio/SoundSynth.h"

namespace fl::window {

class SoundSink {
 public:
  virtual ~SoundSink() = default;
  virtual void play(std::string_view clip) = 0;
  // Empty: no music.
  virtual void setMusic(std::string_view clip) = 0;
};

class SoundBank : public SoundSink {
 public:
  void play(std::string_view clip) override;
  void setMusic(std::string_view clip) override;
  // Adds `frames` mono samples into out (which the caller zeroed).
  void mix(float* out, int frames);
  size_t voices() const;

 private:
  using Samples = std::shared_ptr<const std::vector<float>>;
  Samples samples(Sound s);
  struct Voice {
    Samples samples;
    size_t pos = 0;
  };
  mutable std::mutex mutex_;
  std::array<Samples, 10> made_{};
  std::vector<Voice> voices_;
  Voice music_;
  bool musicOn_ = false;
  Sound musicSound_ = Sound::MenuMusic;
};

}  // namespace fl::window
