// One session of play through the real executable, recorded once so that
// runs killed at random moments can be judged against it: a buy in the shop,
// a coin, kills, a won level, the unlock it gives and the next level chosen.
//
// The recording plays one frame at a time and reads the whole store after
// every command and every frame (the "moments"). What it sends is kept as a
// script of state-changing commands, consecutive frames merged into one
// step, which a killed run replays at full speed; read-only questions asked
// while recording are left out, so the replay sees the same game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/store/Entry.h"

namespace fl::test {

// key -> "int:5", "float:<bits>" or "string:text".
using StoreState = std::map<std::string, std::string>;

// The entries a store backend loads, as a state.
StoreState storeStateOf(const std::vector<store::Entry>& entries);

struct ScriptCommand {
  std::string line;
  bool commits = false;    // a step or a flush: once answered, what it wrote is promised
  size_t lastMoment = 0;   // the moment after it (after its last frame)
  int64_t frameAfter = -1; // steps: the frame count the answer must give
};

struct CrashScenario {
  std::vector<ScriptCommand> script;
  // moments[0] is the store right after boot; each command adds one moment,
  // a step one per frame.
  std::vector<StoreState> moments;
};

// Plays the session with `binary args...`; throws std::runtime_error with
// the reason when the game does not go the way the session needs.
CrashScenario recordScenario(const std::string& binary, const std::vector<std::string>& args);

// Empty when `disk` is a store the game could have left when it was killed
// with `answered` script commands answered; otherwise what is wrong. The
// promise: every value written by an answered step or flush is there, unless
// a later command changed it; nothing else is.
std::string judgeRecovered(const CrashScenario& s, size_t answered, const StoreState& disk);

}  // namespace fl::test
