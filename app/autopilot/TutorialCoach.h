// Level 1's help prompts, done as a new player does them: read the prompt
// that is open and do what it asks. What counts as doing it is the level's
// to say, and the coach reads it there: a button bound to the prompt's step
// is tapped (the prompt's own "got it", a control that carries the step);
// a cue listening for a control or an axis gets that control tapped or that
// axis pushed; a place that reports the step is walked into. A prompt with
// none of these gets the action its step names (walk, turn, aim, shoot,
// pick up, fetch a medkit, open the briefing).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/autopilot/Fingers.h"
#include "app/autopilot/LevelScan.h"
#include "gameplay/Tutorial.h"

namespace fl::app::autopilot {

// What the coach asks of the pilot for an open prompt.
struct TutorialAsk {
  bool open = false;         // a prompt is showing
  bool walk = false;         // walk a few steps
  bool turn = false;         // turn the view
  bool fetchMedkit = false;  // go and pick up a medkit
  bool pickUp = false;       // go and pick up a weapon lying about
  std::optional<Vec3> goTo;  // walk into the place that reports the step
  std::string control;       // a touch control to tap, or empty
  std::vector<std::pair<std::string, float>> pushes;  // axes to push this frame
};

// The step operations in prompt order.
std::string_view tutorialStep(int index);

class TutorialCoach {
 public:
  explicit TutorialCoach(Fingers& fingers) : fingers_(fingers) {}
  void reset();
  // Looks at the open prompt (if any) and acts on it; `now` is the scaled
  // clock, `frame` counts frames (axis pushes come and go with it).
  TutorialAsk frame(const LevelScan& scan, double now, uint64_t frame);

 private:
  bool tapInside(const GameObject& panel);
  bool answerCues(const LevelScan& scan, const ButtonCall& step, uint64_t frame, TutorialAsk& ask);
  void stepAction(std::string_view step, bool tryNow, TutorialAsk& ask);

  Fingers& fingers_;
  int prompt_ = -1;
  int tries_ = 0;
  double nextTry_ = 0;
};

}  // namespace fl::app::autopilot
