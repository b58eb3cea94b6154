// The autopilot's report: one line per event on the output, stamped with
// the seconds of frames run so far, e.g.
//   [12.3s] level 1: kill (2/5), coins 1420
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "platform/engine/Time.h"

namespace fl::app::autopilot {

class EventLog {
 public:
  EventLog(std::ostream& out, const Time& time) : out_(out), time_(time) {}

  void say(std::string_view text);
  // "level N: text" while a level is being played.
  void level(int levelNumber, std::string_view text);

 private:
  std::ostream& out_;
  const Time& time_;
};

// Text made safe for one line: line breaks become " / ", other control
// characters spaces.
std::string oneLine(std::string_view text);

}  // namespace fl::app::autopilot
