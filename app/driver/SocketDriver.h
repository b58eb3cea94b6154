// The --drive-listen socket of a run and the driver session behind it. In
// drive mode it serves until a quit; in a front end that runs its own
// frames (a headless run, the window) it takes the commands that have come
// between two frames, and a step or a wait runs the front end's frames
// before it answers.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/driver/DriverServer.h"
#include "app/driver/DriverSession.h"

namespace fl::app {

class SocketDriver {
 public:
  // Null with the reason when the address is refused or cannot be bound.
  // The address clients use is announced on `announce` as one line.
  static std::unique_ptr<SocketDriver> open(Engine& engine, const std::string& address, bool anyHost,
                                            double frameSeconds, DriverFrontEnd frontEnd, std::ostream& announce,
                                            std::string& why);

  DriverSession& session() { return session_; }
  const std::string& address() const { return server_->address(); }
  bool quitAsked() const { return session_.quitAsked(); }

  // Drive mode: waits for clients and their lines until a quit command.
  void serveUntilQuit();
  // Between two frames: the lines that have come, at once. Does nothing
  // when called from inside a command's own frames.
  void betweenFrames();

 private:
  SocketDriver(std::unique_ptr<DriverServer> server, Engine& engine, double frameSeconds, DriverFrontEnd frontEnd);
  void serve(int timeoutMs);

  std::unique_ptr<DriverServer> server_;
  DriverSession session_;
  bool serving_ = false;
};

}  // namespace fl::app
