// A fingerprint of the game's state, taken between frames, that a replay
// compares with the one its recording holds. It is kept in parts, so a
// difference can be named: the clocks, the random generator, the active
// scene, the objects (where they are and whether they are active), the
// behaviours' fields (hit points, counters, ...) and the store.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace fl {
class Engine;
}

namespace fl::app {

struct StateDigest {
  static constexpr std::array<std::string_view, 6> kPartNames{"clock", "random", "scene", "objects", "fields", "store"};
  std::array<uint64_t, kPartNames.size()> parts{};
  std::string scene;   // the active scene's name
  uint64_t objects = 0;  // live objects

  // Of everything above: a recording keeps it so an edit shows.
  uint64_t combined() const;
  friend bool operator==(const StateDigest&, const StateDigest&) = default;
};

StateDigest digestState(Engine& engine);

// What a part covers, for a message: "objects (positions, rotations, activity)".
std::string describePart(std::string_view part);

}  // namespace fl::app
