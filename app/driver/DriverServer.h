// The driver on a socket: the same command lines and answers as on standard
// input and output, from one client at a time over TCP (127.0.0.1 unless
// any address is allowed) or a Unix socket. A second client is told why it
// is refused and closed. Everything runs on the caller's thread, between
// frames, when the caller asks (serve).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace fl::app {

struct ListenAddress {
  std::string unixPath;  // set: a Unix socket at this path
  std::string host = "127.0.0.1";
  uint16_t port = 0;  // 0: any free port (the bound one is announced)
};

// "PORT", "HOST:PORT", or a path with a '/' for a Unix socket. A host
// other than 127.0.0.1 or localhost needs anyHost. Nullopt with the reason
// when the text is none of these.
std::optional<ListenAddress> parseListenAddress(std::string_view text, bool anyHost, std::string& error);

class DriverServer {
 public:
  using LineHandler = std::function<std::string(std::string_view line)>;

  // Null with the reason when the address cannot be bound.
  static std::unique_ptr<DriverServer> listen(const ListenAddress& address, std::string& error);
  ~DriverServer();
  DriverServer(const DriverServer&) = delete;
  DriverServer& operator=(const DriverServer&) = delete;

  // Where clients connect: "127.0.0.1:43211" or the socket's path.
  const std::string& address() const { return address_; }
  bool hasClient() const { return client_ >= 0; }

  // Waits up to timeoutMs (-1: until something happens, 0: not at all) for
  // a client, its lines or its hang-up; every complete line goes to handle
  // and its answer (when not empty) goes back. stop() is checked between
  // lines: lines after it stay queued.
  void serve(int timeoutMs, const LineHandler& handle, const std::function<bool()>& stop);

 private:
  DriverServer() = default;
  void accept();
  void drop();
  bool send(const std::string& answer);

  int listener_ = -1;
  int client_ = -1;
  std::string address_;
  std::string unixPath_;  // removed when the server ends
  std::string pending_;   // bytes of a line not complete yet
};

}  // namespace fl::app
