// fireline --headless --autoplay N: the game played as a player plays it,
// through the buttons on the screen and the touch controls only (taps go
// through the engine's pointer routing; the stick, the look pad and the
// control buttons are fed as a finger would feed them). It never writes
// the game's state: no hit points, positions or stored values. One line per
// event goes to the output; the clock runs as fast as the machine allows.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "app/autopilot/GamePilot.h"
#include "platform/engine/Engine.h"

namespace fl::app::autopilot {

struct AutoplayResult {
  bool won = false;   // every level asked for was won
  int levelsWon = 0;  // levels 1 to this were won
  int replays = 0;
  std::string reason;  // why it stopped short, when it did
  long long frames = 0;
};

// The run frame by frame, for a front end that runs the frames itself (the
// window): beforeFrame makes the pilots' moves and is false once the run is
// over (won, or it cannot go on); afterFrame reads what the frame changed;
// finish prints the last line.
class Autoplay {
 public:
  Autoplay(Engine& engine, const PlayRules& rules, std::ostream& out);
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  bool beforeFrame();
  void afterFrame();
  // stoppedBecause: the reason when the front end ended the run first.
  AutoplayResult finish(const std::string& stoppedBecause = "the window was closed");

 private:
  struct Parts;
  Engine& engine_;
  PlayRules rules_;
  std::unique_ptr<Parts> parts_;
  std::string why_;
  bool done_ = false, playing_ = false;
  long long frames_ = 0;
};

// Plays the booted engine (first scene loaded, no frame run) until levels
// 1 to rules.levels are won or the run cannot go on. frameSeconds is the
// duration of each frame.
AutoplayResult runAutoplay(Engine& engine, const PlayRules& rules, double frameSeconds, std::ostream& out);

}  // namespace fl::app::autopilot
