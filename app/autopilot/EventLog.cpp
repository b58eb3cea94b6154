#include "app/autopilot/EventLog.h"

#include <cstdio>

namespace fl::app::autopilot {

void EventLog::say(std::string_view text) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "[%.1fs] ", time_.unscaledTime);
  out_ << stamp << text << '\n';
  // Each line is seen as it happens, even when the output is a pipe.
  out_.flush();
}

void EventLog::level(int levelNumber, std::string_view text) {
  say("level " + std::to_string(levelNumber) + ": " + std::string(text));
}

std::string oneLine(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += " / ";
    else if (static_cast<unsigned char>(c) < 0x20) out += ' ';
    else out += c;
  }
  return out;
}

}  // namespace fl::app::autopilot
