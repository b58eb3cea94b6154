// The gameplay scene around the level itself: the briefing accepted once
// the cover has gone, a full-screen ad closed as a player closes it, a
// pause panel left, and the end panels: next level after a win, replay
// after a loss (a few times), or back through the main menu when a play
// goes nowhere.
#pragma once

#include <string>

#include "app/autopilot/EventLog.h"
#include "app/autopilot/Fingers.h"
#include "app/autopilot/GameWatch.h"
#include "app/autopilot/LevelPilot.h"

namespace fl::app::autopilot {

struct PlayRules {
  int levels = 3;               // levels 1 to this are to be won
  int replays = 3;              // a lost level is played again at most this often
  double secondsPerPlay = 600;  // a play that has not ended by then is given up
};

class GamePilot {
 public:
  GamePilot(Engine& engine, Fingers& fingers, ControlFeed& controls, EventLog& log, const PlayRules& rules);

  // The gameplay scene has (re)started with the level `level`.
  void enter(int level);
  // One frame; `outcome` is what the watch saw. False, with `why`, when
  // the run cannot go on.
  bool frame(Outcome outcome, std::string& why);
  const LevelPilot& pilot() const { return pilot_; }
  int won() const { return won_; }  // levels won in order so far
  int replays() const { return replaysTotal_; }

 private:
  bool closeAd();
  bool afterEnd(Outcome outcome, double now, std::string& why);

  Engine& engine_;
  Fingers& fingers_;
  ControlFeed& controls_;
  EventLog& log_;
  PlayRules rules_;
  LevelPilot pilot_;
  int level_ = 0;
  int won_ = 0;
  int losses_ = 0;  // of the level being played
  int replaysTotal_ = 0;
  bool briefed_ = false;
  bool ended_ = false;
  bool counted_ = false;  // the play's outcome has been counted
  double playStart_ = -1;
  double nextTap_ = 0;
  bool leaving_ = false;
};

}  // namespace fl::app::autopilot
