// The automation driver's command reader: one JSON command line in, one
// JSON answer line out. It holds no input state between lines, takes any
// bytes without harm (a fuzz target calls handleLine directly), and acts on
// the engine only between frames.
#pragma once

#include <string>
#include <string_view>

#include "app/driver/Command.h"

namespace fl::app {

class DriverSession {
 public:
  DriverSession(Engine& engine, double frameSeconds);

  // The answer to one line, without its newline; empty for a blank line,
  // which gets no answer.
  std::string handleLine(std::string_view line);

  // A quit command was answered: the caller flushes the store and ends.
  bool quitAsked() const { return context_.quitAsked; }

 private:
  Json answer(std::string_view line);

  DriverContext context_;
  CommandTable commands_;
};

}  // namespace fl::app
