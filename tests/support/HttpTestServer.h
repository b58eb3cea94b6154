#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for the web layer's tests. Each test
// makes its own, registers the routes it needs and reads back what the server
// saw. One thread accepts; each connection gets its own thread, answers one
// request and closes. Nothing leaves the loopback interface.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace fl::test {

class HttpTestServer {
 public:
  using Headers = std::vector<std::pair<std::string, std::string>>;

  // What the server saw on one route.
  struct RouteStats {
    std::size_t requests = 0;       // requests that arrived
    std::size_t finished = 0;       // of them, answers that are over (sent whole or cut off)
    std::size_t hangups = 0;        // answers cut off because the client went away
    std::size_t bodyBytesSent = 0;  // body bytes handed to the connection, all requests
  };

  HttpTestServer();  // listens on an ephemeral port; throws std::runtime_error if it cannot
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  std::uint16_t port() const { return port_; }
  // "http://127.0.0.1:<port>" + path.
  std::string url(std::string_view path) const;

  // A whole answer at once, with a Content-Length. Extra headers (Location
  // for a redirect) follow the standard ones.
  void serveFixed(std::string path, int status, std::string body, std::string contentType = "text/plain",
                  Headers extraHeaders = {});
  // A 200 whose declared body arrives `chunkBytes` at a time, `delay` apart.
  void serveSlow(std::string path, std::string body, std::size_t chunkBytes, std::chrono::milliseconds delay);
  // A 200 declaring `declaredLength` bytes that sends `bodyStart` and then
  // resets the connection.
  void serveReset(std::string path, std::string bodyStart, std::size_t declaredLength);
  // A 200 with `totalBytes` of generated text, made while sending so that
  // huge bodies cost no memory. Without a declared length the end of the
  // body is the end of the connection.
  void serveGenerated(std::string path, std::size_t totalBytes, bool declareLength = true);
  // Exactly these bytes and then a close: for answers that are not HTTP.
  void serveRaw(std::string path, std::string bytes);
  // Reads the request and never answers; holds the connection until the
  // client gives up.
  void serveSilent(std::string path);
  // Reads the request and answers 200 with `body` only once release() is
  // called: a server that hangs for exactly as long as a test needs.
  void serveHeld(std::string path, std::string body, std::string contentType = "text/html");
  void release();

  // A route is looked up by its path without the query; an unknown path gets 404.
  RouteStats stats(std::string_view path) const;
  std::size_t totalRequests() const;
  // Blocks until `count` answers on `path` are over; false on time-out.
  bool waitFinished(std::string_view path, std::size_t count, std::chrono::milliseconds timeout) const;

  // The byte at `offset` of every generated body, so tests can check content.
  static char generatedByte(std::size_t offset) { return static_cast<char>('a' + offset % 26); }

 private:
  enum class Kind { Fixed, Slow, Reset, Generated, Raw, Silent, Held };
  struct Route {
    Kind kind = Kind::Fixed;
    int status = 200;
    std::string contentType = "text/plain";
    Headers headers;
    std::string body;
    std::size_t chunkBytes = 0;
    std::chrono::milliseconds delay{0};
    std::size_t length = 0;  // declared or generated length
    bool declareLength = true;
  };
  class Connection;

  void add(std::string path, Route route);
  void acceptLoop();
  void handle(int fd);
  bool findRoute(const std::string& target, std::string& path, Route& route) const;
  void noteRequest(const std::string& path);
  void noteSent(const std::string& path, std::size_t bytes);
  void noteFinished(const std::string& path, bool hungUp);
  // Sleeps for `delay` unless the server stops first; false when it stops.
  bool pause(std::chrono::milliseconds delay) const;
  bool stopping() const;

  int listenFd_ = -1;
  std::uint16_t port_ = 0;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool stopping_ = false;
  bool released_ = false;
  std::map<std::string, Route, std::less<>> routes_;
  std::map<std::string, RouteStats, std::less<>> stats_;
  std::size_t totalRequests_ = 0;
  // Connection threads; finished ones are joined as new ones start, so a
  // long run (a benchmark) does not pile them up.
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> over;
  };
  std::vector<Worker> connections_;
  std::thread acceptor_;
};

}  // namespace fl::test
