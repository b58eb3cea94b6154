/*
 * Maps clip names to a fixed set of sounds and builds each one as a sample buffer. synthesize
 * allocates the length it needs, then layers tones and noise bursts by adding into it, and clamps
 * the sum at the end. Both generators stop at the end of the buffer, so a layer that is too long
 * is cut, not grown.
 */
#include "app/window/audio/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>

#include "app/window/art/AssetName.h"

namespace fl::window {

namespace {

constexpr float kTwoPi = 6.2831853f;

// The first word found wins, so specific words must stand before general ones: "menu_music" before
// "music", or the menu loop could not be reached by name. Likewise "gun_reload" is Reload, since
// "reload" precedes "gun".
constexpr std::array<std::pair<std::string_view, Sound>, 22> kSoundWords{{
    {"menu_music", Sound::MenuMusic}, {"music", Sound::GameMusic}, {"click", Sound::Click},
    {"button", Sound::Click},         {"explo", Sound::Explosion}, {"grenade", Sound::Explosion},
    {"gernade", Sound::Explosion},    {"blast", Sound::Explosion}, {"reload", Sound::Reload},
    {"shot", Sound::Shot},            {"shoot", Sound::Shot},      {"fire", Sound::Shot},
    {"gun", Sound::Shot},             {"bullet", Sound::Shot},     {"hit", Sound::Hit},
    {"damage", Sound::Hit},           {"hurt", Sound::Hit},        {"impact", Sound::Hit},
    {"coin", Sound::Coin},            {"reward", Sound::Coin},     {"pickup", Sound::Pickup},
    {"pick", Sound::Pickup},
}};

// A small noise source that is the same on every run.
struct Noise {
  uint32_t state = 0x1234567u;
  float next() {
    // Unsigned overflow wraps, which serves as the generator's modulus of 2^32.
    state = state * 1664525u + 1013904223u;
    // The top 24 bits, which a float holds exactly, are scaled to 0..2 and moved to -1..1, with 1
    // itself excluded.
    return static_cast<float>(state >> 8) / static_cast<float>(1 << 23) - 1.0f;
  }
};

std::vector<float> buffer(float seconds) { return std::vector<float>(static_cast<size_t>(seconds * kSampleRate), 0.0f); }
float timeAt(size_t i) { return static_cast<float>(i) / kSampleRate; }

void tone(std::vector<float>& out, float start, float length, float freq, float gain, float decay, bool square = false) {
  const size_t a = static_cast<size_t>(start * kSampleRate);
  const size_t n = static_cast<size_t>(length * kSampleRate);
  for (size_t i = 0; i < n && a + i < out.size(); ++i) {
    const float t = timeAt(i);
    float v = std::sin(kTwoPi * freq * t);
    // A square wave sounds louder than a sine of equal height, hence 0.6 in place of 1.
    if (square) v = v > 0 ? 0.6f : -0.6f;
    // Ramps of 4 ms up and 10 ms down bring both ends to about zero; a tone that began or ended at
    // full height would crackle.
    const float attack = std::min(1.0f, t / 0.004f);
    const float release = std::min(1.0f, (length - t) / 0.01f);
    out[a + i] += v * gain * attack * release * std::exp(-t * decay);
  }
}

// The generator restarts with each call, so equal arguments add equal noise. A decay of 5 means
// the level falls to about 37% after a fifth of a second.
void noiseBurst(std::vector<float>& out, float start, float length, float gain, float decay, float smooth) {
  Noise n;
  float low = 0;
  const size_t a = static_cast<size_t>(start * kSampleRate);
  for (size_t i = 0; a + i < out.size() && timeAt(i) < length; ++i) {
    low += (n.next() - low) * smooth;  // one-pole low-pass: smaller is darker
    out[a + i] += low * gain * std::exp(-timeAt(i) * decay);
  }
}

// Note 69 is 440 Hz and 12 notes make an octave: 57 gives 220 Hz.
float midi(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// A loop of four chords with bass, pad and hats; the game loop adds a kick.
std::vector<float> music(bool game) {
  const float bpm = game ? 128.0f : 96.0f;
  const float beat = 60.0f / bpm;
  const int bars = 4;
  // Sixteen beats: 10 s for the menu at 96 bpm, 7.5 s for the game at 128. Every layer below ends
  // within this length, so no tail is cut where the loop starts over.
  std::vector<float> out = buffer(beat * 4 * bars);
  const std::array<std::array<int, 3>, 4> menuChords{{{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}}};
  const std::array<std::array<int, 3>, 4> gameChords{{{52, 55, 59}, {48, 52, 55}, {50, 54, 57}, {47, 50, 54}}};
  const auto& chords = game ? gameChords : menuChords;
  for (int bar = 0; bar < bars; ++bar) {
    const float t0 = static_cast<float>(bar) * 4 * beat;
    for (int note : chords[bar]) tone(out, t0, 4 * beat, midi(note), 0.07f, 0.35f);
    // b counts half beats, eight to a bar.
    for (int b = 0; b < 8; ++b) {
      const float tb = t0 + static_cast<float>(b) * beat / 2;
      // The chord's first note, an octave down.
      tone(out, tb, beat / 2, midi(chords[bar][0] - 12), 0.16f, 5.0f, game);
      // The hat falls halfway between two bass notes.
      noiseBurst(out, tb + beat / 4, 0.05f, 0.05f, 60.0f, 0.9f);
      // Even half beats are the beats themselves, so the kick sounds four times a bar.
      if (game && b % 2 == 0) tone(out, tb, 0.18f, 55.0f, 0.35f, 18.0f);
    }
  }
  return out;
}

}  // namespace

Sound soundFor(std::string_view clip) {
  const std::string n = lowerName(clip);
  for (const auto& [word, sound] : kSoundWords)
    if (n.find(word) != std::string::npos) return sound;
  return Sound::Blip;
}

bool isMusic(Sound s) { return s == Sound::MenuMusic || s == Sound::GameMusic; }

std::string_view soundName(Sound s) {
  // Indexed by the enum's value, so the order must match Sound and a new sound needs a name here.
  constexpr std::array<std::string_view, 10> names{"click", "shot",  "hit",  "explosion",  "reload",
                                                   "coin",  "pickup", "blip", "menu music", "game music"};
  return names[static_cast<size_t>(s)];
}

std::vector<float> synthesize(Sound s) {
  std::vector<float> out;
  switch (s) {
    case Sound::Click:
      out = buffer(0.05f);
      tone(out, 0, 0.05f, 1800, 0.45f, 90);
      break;
    case Sound::Shot:
      out = buffer(0.28f);
      noiseBurst(out, 0, 0.28f, 0.9f, 22, 0.5f);
      tone(out, 0, 0.12f, 110, 0.6f, 30);
      break;
    case Sound::Hit:
      out = buffer(0.12f);
      tone(out, 0, 0.12f, 180, 0.6f, 35);
      noiseBurst(out, 0, 0.06f, 0.3f, 60, 0.3f);
      break;
    case Sound::Explosion:
      out = buffer(0.9f);
      noiseBurst(out, 0, 0.9f, 1.0f, 5, 0.08f);
      tone(out, 0, 0.5f, 50, 0.6f, 6);
      break;
    case Sound::Reload:
      out = buffer(0.35f);
      tone(out, 0, 0.04f, 900, 0.4f, 80, true);
      tone(out, 0.22f, 0.06f, 600, 0.45f, 60, true);
      break;
    case Sound::Coin:
      out = buffer(0.3f);
      tone(out, 0, 0.08f, midi(83), 0.3f, 8);
      // Starts 10 ms before the first note ends, so the two overlap during its fade, and runs
      // exactly to the buffer's end.
      tone(out, 0.07f, 0.23f, midi(88), 0.3f, 10);
      break;
    case Sound::Pickup:
      out = buffer(0.3f);
      // Three rising notes, 72, 76 and 80, each starting 0.07 s after the one before.
      for (int i = 0; i < 3; ++i) tone(out, 0.07f * static_cast<float>(i), 0.1f, midi(72 + 4 * i), 0.28f, 12);
      break;
    case Sound::Blip:
      out = buffer(0.12f);
      tone(out, 0, 0.12f, 660, 0.3f, 25);
      break;
    case Sound::MenuMusic: out = music(false); break;
    case Sound::GameMusic: out = music(true); break;
  }
  // Layers can add up to more than full scale: a shot's gains are 0.9 and 0.6.
  for (float& v : out) v = std::clamp(v, -1.0f, 1.0f);
  return out;
}

}  // namespace fl::window
