// Sounds made in code, the mixer, and what the engine's sources and
// buttons make the window play.
#include <gtest/gtest.h>

#include <cmath>

#include "app/window/audio/AudioWatcher.h"
#include "app/window/audio/SoundBank.h"
#include "platform/engine/Media.h"
#include "platform/engine/Widgets.h"
#include "tests/support/TestEngine.h"

namespace fl::window {
namespace {

// Follows a sound from its clip name to the samples heard: the name picks a Sound, synthesize
// turns that into floats, and SoundBank mixes its voices into the caller's buffer. The Watching
// tests record the clip names AudioWatcher passes on and make no samples. In them the engine steps
// before the watcher looks, so a play() shows up at the following frame().
TEST(Synth, ClipNamesPickTheirSound) {
  EXPECT_EQ(soundFor("btn_click"), Sound::Click);
  EXPECT_EQ(soundFor("menu_music"), Sound::MenuMusic);
  EXPECT_EQ(soundFor("game_music"), Sound::GameMusic);
  EXPECT_EQ(soundFor("AK47_Shot"), Sound::Shot);
  EXPECT_EQ(soundFor("gernade_blast"), Sound::Explosion);
  EXPECT_EQ(soundFor("who knows"), Sound::Blip);
}

// The loop ends at GameMusic, so a Sound numbered above it would go unchecked.
TEST(Synth, EverySoundIsAudibleAndInRangeAndMusicLoops) {
  for (int s = 0; s <= static_cast<int>(Sound::GameMusic); ++s) {
    const std::vector<float> v = synthesize(static_cast<Sound>(s));
    ASSERT_FALSE(v.empty()) << soundName(static_cast<Sound>(s));
    double energy = 0;
    for (float x : v) {
      ASSERT_LE(std::fabs(x), 1.0f);
      energy += x * x;
    }
    // This is the mean of the squares: 1e-4 means an RMS level of 0.01, a hundredth of full scale.
    EXPECT_GT(energy / static_cast<double>(v.size()), 1e-4) << soundName(static_cast<Sound>(s));
    if (isMusic(static_cast<Sound>(s))) {
      EXPECT_GT(v.size(), static_cast<size_t>(kSampleRate * 4)) << "a loop of several seconds";
      // When the loop turns, the first sample follows the last, so a large step between the two
      // would be heard.
      EXPECT_LT(std::fabs(v.back() - v.front()), 0.25f) << "no click where the loop turns";
    }
  }
}

TEST(Mixer, OneShotsEndMusicLoopsAndVoicesAreCapped) {
  SoundBank bank;
  bank.play("btn_click");
  EXPECT_EQ(bank.voices(), 1u);
  std::vector<float> out(kSampleRate, 0.0f);
  bank.mix(out.data(), static_cast<int>(out.size()));
  // Samples swing both ways, so they are compared by size. The element found keeps its sign, hence
  // the outer fabs.
  EXPECT_GT(std::fabs(*std::max_element(out.begin(), out.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); })), 0.05f);
  EXPECT_EQ(bank.voices(), 0u) << "the click is over";
  // Nothing is mixed between these calls, so no voice can run out and the limit alone keeps the
  // count down.
  for (int i = 0; i < 100; ++i) bank.play("shot");
  EXPECT_LE(bank.voices(), 24u);
  SoundBank music;
  music.setMusic("menu_music");
  std::vector<float> a(kSampleRate * 20, 0.0f);  // past the loop's end
  music.mix(a.data(), static_cast<int>(a.size()));
  double late = 0;
  // Only the last second is summed, so sound from the first pass cannot hide a loop that stopped.
  for (size_t i = a.size() - kSampleRate; i < a.size(); ++i) late += std::fabs(a[i]);
  EXPECT_GT(late, 100) << "still playing after the loop came round";
  music.setMusic("");
  std::vector<float> b(1000, 0.0f);
  music.mix(b.data(), static_cast<int>(b.size()));
  EXPECT_EQ(*std::max_element(b.begin(), b.end()), 0.0f);
}

// Keeps each call in order, copying the clip name because a view need not outlive the call.
class Recorder : public SoundSink {
 public:
  void play(std::string_view clip) override { played.emplace_back(clip); }
  void setMusic(std::string_view clip) override { music.emplace_back(clip); }
  std::vector<std::string> played, music;
};

class Watching : public ::testing::Test {
 protected:
  void frame() {
    t.step(1);
    watcher.update(*t);
  }
  // The clip and the loop flag are set before the object is switched on, so the source is complete
  // once active.
  AudioSource& source(const std::string& clip, bool loop) {
    auto& s = t.make<AudioSource>(clip);
    s.clip.name = clip;
    s.loop = loop;
    s.gameObject().setActive(true);
    return s;
  }
  fl::test::TestEngine t;
  Recorder sink;
  AudioWatcher watcher{sink};
};

// Of three frames after the first play, the second has no new play and adds nothing; the last has
// two and adds one, giving two sounds in all.
TEST_F(Watching, EachPlayOfASourceSoundsOnce) {
  auto& shot = source("shot", false);
  frame();
  EXPECT_TRUE(sink.played.empty()) << "not played yet";
  shot.play();
  frame();
  frame();
  shot.play();
  shot.play();  // twice in one frame: one sound
  frame();
  EXPECT_EQ(sink.played, (std::vector<std::string>{"shot", "shot"}));
}

TEST_F(Watching, AButtonPressClicksOnceEvenWithItsOwnClickSource) {
  GameObject& o = t->createObject("Button");
  auto& b = o.addComponent<Button>();
  auto& click = source("btn_click", false);
  frame();
  // Both happen before the same update, so the watcher meets the press and the click source
  // together.
  b.press();
  click.play();
  frame();
  EXPECT_EQ(sink.played.size(), 1u);
}

TEST_F(Watching, LoopingMusicFollowsItsSourceAndTheGlobalPause) {
  auto& music = source("menu_music", true);
  music.play();
  frame();
  EXPECT_EQ(sink.music, (std::vector<std::string>{"menu_music"}));
  EXPECT_TRUE(sink.played.empty()) << "music is not a one-shot";
  t->services().audioPaused = true;
  auto& shot = source("shot", false);
  shot.play();
  frame();
  EXPECT_EQ(sink.music.back(), "");
  EXPECT_TRUE(sink.played.empty()) << "nothing sounds under the pause";
  t->services().audioPaused = false;
  frame();
  // The music returns without another play() once the pause is lifted.
  EXPECT_EQ(sink.music.back(), "menu_music");
  music.gameObject().setActive(false);
  frame();
  EXPECT_EQ(sink.music.back(), "") << "its object switched off: no music";
}

// Built by hand because source() would switch the object on before playOnAwake could be set. The
// frame beforehand means the watcher is already running when the source appears.
TEST_F(Watching, SourcePlayingOnAwakeSoundsWhenItAppears) {
  frame();
  auto& s = t.make<AudioSource>("Pickup");
  s.clip.name = "pickup";
  s.playOnAwake = true;
  s.gameObject().setActive(true);
  frame();
  EXPECT_EQ(sink.played, (std::vector<std::string>{"pickup"}));
}

}  // namespace
}  // namespace fl::window
