/*
 * Mixes one-shot voices and a looping music track into the device's buffer. The mutex guards the
 * voices and the music state, which the device thread shares, but not the cache of synthesized
 * sounds: play and setMusic must therefore be called from one thread. Voices share ownership of
 * their samples, so playing a sound again copies no audio.
 */
#include "app/window/audio/SoundBank.h"

#include <algorithm>

namespace fl::window {

namespace {
constexpr size_t kMaxVoices = 24;  // a burst of shots must not grow without end
constexpr float kMusicGain = 0.5f;
}  // namespace

SoundBank::Samples SoundBank::samples(Sound s) {
  Samples& slot = made_[static_cast<size_t>(s)];
  if (!slot) slot = std::make_shared<const std::vector<float>>(synthesize(s));
  return slot;
}

void SoundBank::play(std::string_view clip) {
  const Sound s = soundFor(clip);
  Samples data = samples(s);  // made outside the lock: the device thread never waits on synthesis
  std::lock_guard lock(mutex_);
  // New voices go to the back, so the one dropped is the oldest.
  if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
  voices_.push_back({std::move(data), 0});
}

void SoundBank::setMusic(std::string_view clip) {
  if (clip.empty()) {
    std::lock_guard lock(mutex_);
    musicOn_ = false;
    return;
  }
  const Sound s = isMusic(soundFor(clip)) ? soundFor(clip) : Sound::GameMusic;
  {
    std::lock_guard lock(mutex_);
    // Asking again for the music already playing must not restart it.
    if (musicOn_ && musicSound_ == s) return;
  }
  Samples data = samples(s);
  std::lock_guard lock(mutex_);
  musicOn_ = true;
  musicSound_ = s;
  music_ = {std::move(data), 0};
}

size_t SoundBank::voices() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

void SoundBank::mix(float* out, int frames) {
  std::lock_guard lock(mutex_);
  const size_t n = static_cast<size_t>(std::max(frames, 0));
  for (Voice& v : voices_) {
    const std::vector<float>& s = *v.samples;
    // Finished voices are erased after each mix, so the subtraction cannot wrap. A 2205-sample
    // click in 1024-frame mixes yields 1024, 1024, then 157.
    const size_t count = std::min(n, s.size() - v.pos);
    for (size_t i = 0; i < count; ++i) out[i] += s[v.pos + i];
    v.pos += count;
  }
  std::erase_if(voices_, [](const Voice& v) { return v.pos >= v.samples->size(); });
  if (musicOn_ && music_.samples && !music_.samples->empty()) {
    const std::vector<float>& s = *music_.samples;
    for (size_t i = 0; i < n; ++i) {
      out[i] += s[music_.pos] * kMusicGain;
      if (++music_.pos >= s.size()) music_.pos = 0;
    }
  }
  for (size_t i = 0; i < n; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace fl::window
