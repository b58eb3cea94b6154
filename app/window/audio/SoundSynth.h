// The game's sounds, made in code: clicks, shots, hits, explosions,
// reloads, pickups and two music loops. A clip name from a scene is matched
// to one of them by its words ("btn_click" -> click, "game_music" -> game
// music); an unknown clip plays a short blip.
#pragma once

#include <string_view>
#include <vector>

namespace fl::window {

constexpr int kSampleRate = 44100;

enum class Sound { Click, Shot, Hit, Explosion, Reload, Coin, Pickup, Blip, MenuMusic, GameMusic };

Sound soundFor(std::string_view clip);
bool isMusic(Sound s);
std::string_view soundName(Sound s);

// Mono samples in -1..1 at kSampleRate; music loops seamlessly.
std::vector<float> synthesize(Sound s);

}  // namespace fl::window
