/*
 * Polls play and press counters once a frame and sends the changes to the sink: one-shots as they
 * are found, music at the end and only when the choice differs from the last one sent.
 */
#include "app/window/audio/AudioWatcher.h"

#include <set>

#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/engine/Widgets.h"

namespace fl::window {

namespace {
// The index is widened before the shift so that its bits survive: index 3, generation 2 gives
// 0x300000002.
uint64_t keyOf(const Handled& h) { return (static_cast<uint64_t>(h.handle().index) << 32) | h.handle().generation; }
}  // namespace

bool AudioWatcher::rose(uint64_t key, int count, double lastAt, double since, uint64_t frame) {
  auto [it, fresh] = seen_.try_emplace(key, Seen{count, frame});
  if (fresh) return count > 0 && lastAt >= since;
  // A count that falls is stored without a sound, so the next rise is measured from the lower
  // value.
  const bool up = count > it->second.count;
  it->second = {count, frame};
  return up;
}

void AudioWatcher::update(Engine& engine) {
  ++frame_;
  const double now = engine.time().unscaledTime;
  // The first update has no previous time, so only a start stamped at practically this moment
  // counts as new.
  const double since = lastFrameTime_ < 0 ? now - 1e-9 : lastFrameTime_;
  lastFrameTime_ = now;
  const bool paused = engine.services().audioPaused;
  std::set<Sound> played;  // one of each a frame: a button and its own click source sound once
  auto once = [&](const std::string& clip) {
    if (paused || !played.insert(soundFor(clip)).second) return;
    sink_.play(clip);
  };

  for (Button* b : engine.findObjectsOfType<Button>())
    if (rose(keyOf(*b), b->pressCount(), b->lastPressedAt(), since, frame_)) once("click");

  std::string music;
  for (AudioSource* s : engine.findObjectsOfType<AudioSource>()) {
    // Called before any test of clip or pause, so that the stored count keeps up and a play made
    // during a pause does not sound later.
    const bool up = rose(keyOf(*s), s->playCount(), s->startedAt(), since, frame_);
    if (!s->clip.isSet()) continue;
    const bool musical = isMusic(soundFor(s->clip.name));
    if (s->loop && musical) {
      if (music.empty() && s->isPlaying()) music = s->clip.name;
    } else if (up && s->isActiveAndEnabled()) {
      once(s->clip.name);
    }
  }
  if (paused) music.clear();
  if (music != music_) {
    music_ = music;
    sink_.setMusic(music_);
  }
  // Forget sources and buttons not seen for a while (gone with their scene).
  if (frame_ % 600 == 0) std::erase_if(seen_, [this](const auto& kv) { return frame_ - kv.second.frame > 600; });
}

}  // namespace fl::window
