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
  DriverSession(Engine& engine, double frameSeconds, DriverFrontEnd frontEnd = {});

  // The answer to one line, without its newline; empty for a blank line,
  // which gets no answer.
  std::string handleLine(std::string_view line);

  // A quit command was answered: the caller flushes the store and ends.
  bool quitAsked() const { return context_.quitAsked; }

  // Called with every command that changed the run at once and was
  // answered ok (its "id" left out), for a recording.
  void onActed(std::function<void(const Json& command)> f) { onActed_ = std::move(f); }
  // The front end's frames and pictures, once it has them.
  void setFrontEnd(DriverFrontEnd frontEnd) { context_.frontEnd = std::move(frontEnd); }

 private:
  Json answer(Json& command);

  DriverContext context_;
  CommandTable commands_;
  std::function<void(const Json&)> onActed_;
};

}  // namespace fl::app
