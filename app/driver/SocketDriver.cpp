/*
 * Joins a listening server to a driver session: the server hands each line to handleLine and gets
 * the answer back from it. Both public ways of serving go through one private serve and differ in
 * the timeout they pass. A driver comes only from open, which binds the address before it
 * announces it.
 */
#include "app/driver/SocketDriver.h"

#include <ostream>

namespace fl::app {

SocketDriver::SocketDriver(std::unique_ptr<DriverServer> server, Engine& engine, double frameSeconds,
                           DriverFrontEnd frontEnd)
    : server_(std::move(server)), session_(engine, frameSeconds, std::move(frontEnd)) {}

std::unique_ptr<SocketDriver> SocketDriver::open(Engine& engine, const std::string& address, bool anyHost,
                                                 double frameSeconds, DriverFrontEnd frontEnd, std::ostream& announce,
                                                 std::string& why) {
  std::optional<ListenAddress> where = parseListenAddress(address, anyHost, why);
  if (!where) {
    why = "--drive-listen " + why;
    return nullptr;
  }
  std::unique_ptr<DriverServer> server = DriverServer::listen(*where, why);
  if (!server) return nullptr;
  announce << "fireline: the driver listens on " << server->address() << '\n';
  announce.flush();
  return std::unique_ptr<SocketDriver>(new SocketDriver(std::move(server), engine, frameSeconds, std::move(frontEnd)));
}

// A step or a wait runs frames from inside handleLine, and those may call betweenFrames again.
// serving_ makes that inner call return at once.
void SocketDriver::serve(int timeoutMs) {
  if (serving_) return;
  serving_ = true;
  server_->serve(
      timeoutMs, [this](std::string_view line) { return session_.handleLine(line); },
      [this] { return session_.quitAsked(); });
  serving_ = false;
}

void SocketDriver::serveUntilQuit() {
  while (!session_.quitAsked()) serve(-1);
}

void SocketDriver::betweenFrames() { serve(0); }

}  // namespace fl::app
