/*
 * Runs a small HTTP server on the loopback address that gives each path a scripted behaviour,
 * including slow, broken and silent answers. One thread accepts connections and hands each to its
 * own thread, which reads the request, copies the matching route and plays it out. Routes,
 * statistics and the stop and release flags share one mutex, and one condition variable announces
 * their changes. Tests add routes, make requests and then wait for a path to be finished before
 * reading its counts. Destruction raises the stop flag, which the waiting loops look at, and joins
 * the threads.
 */
#include "tests/support/HttpTestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace fl::test {
namespace {

// Loops that wait on a socket look at the stop flag this often.
constexpr int kPollMillis = 20;
// Compared before each read, so the collected data may pass this by up to one buffer of 4096
// bytes.
constexpr std::size_t kMaxRequestHead = 16 * 1024;
constexpr auto kRequestTimeLimit = std::chrono::seconds(5);
// After a whole answer, the client gets this long to close first, so our
// close never turns into a reset that would eat the answer.
constexpr auto kLingerForClient = std::chrono::milliseconds(500);

const char* reasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

// A null length leaves out Content-Length. The client then learns where the body ends from the
// closing of the connection, which the Connection header announces.
std::string head(int status, std::string_view contentType, const std::size_t* length,
                 const HttpTestServer::Headers& extra) {
  std::string h = "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status) + "\r\n";
  h += "Content-Type: " + std::string(contentType) + "\r\n";
  if (length) h += "Content-Length: " + std::to_string(*length) + "\r\n";
  h += "Connection: close\r\n";
  for (const auto& [name, value] : extra) h += name + ": " + value + "\r\n";
  return h + "\r\n";
}

}  // namespace

// One accepted socket, non-blocking, with waits that give up when the server stops.
class HttpTestServer::Connection {
 public:
  // Takes ownership of fd; the destructor closes it unless reset() has already done so.
  Connection(int fd, const HttpTestServer& server) : fd_(fd), server_(server) {}
  ~Connection() {
    if (fd_ >= 0) ::close(fd_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // The request target of the first request line, or empty.
  std::string readRequestTarget() {
    std::string data;
    const auto deadline = std::chrono::steady_clock::now() + kRequestTimeLimit;
    // The blank line that ends the head may be split between two reads, so the search runs over
    // everything collected so far.
    while (data.find("\r\n\r\n") == std::string::npos) {
      if (data.size() > kMaxRequestHead || std::chrono::steady_clock::now() > deadline) return {};
      if (!waitFor(POLLIN)) return {};
      char buf[4096];
      const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n == 0) return {};
      if (n < 0) {
        // The socket is non-blocking, so even after a successful poll there may be nothing to
        // read; that is a reason to wait again and not a failure.
        if (errno == EAGAIN || errno == EINTR) continue;
        return {};
      }
      data.append(buf, static_cast<std::size_t>(n));
    }
    // The target lies between the first two spaces: "GET /a?x=1 HTTP/1.1" gives "/a?x=1".
    const std::size_t first = data.find(' ');
    const std::size_t second = data.find(' ', first + 1);
    if (first == std::string::npos || second == std::string::npos) return {};
    return data.substr(first + 1, second - first - 1);
  }

  // Sends all of `data`; false when the client went away or the server stops.
  // Body bytes are counted as the connection takes them.
  bool sendAll(std::string_view data, const std::string& path, HttpTestServer& stats, bool countAsBody) {
    while (!data.empty()) {
      if (!waitFor(POLLOUT)) return false;
      const ssize_t n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
      if (n < 0) {
        if (errno == EAGAIN || errno == EINTR) continue;
        hungUp_ = true;
        return false;
      }
      // Counts what the local socket accepted, which may be more than the client has read.
      if (countAsBody) stats.noteSent(path, static_cast<std::size_t>(n));
      data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

  // Ends the answer normally: no more data from us, then wait for the client's close.
  void finishGracefully() {
    ::shutdown(fd_, SHUT_WR);
    const auto deadline = std::chrono::steady_clock::now() + kLingerForClient;
    char buf[4096];
    while (std::chrono::steady_clock::now() < deadline && waitFor(POLLIN)) {
      // Whatever the client still sends is read and thrown away. A close at this point is the
      // expected end, so it is not recorded as a hang-up.
      const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) break;
    }
  }

  // Waits until the client closes its end (or the server stops).
  void waitForClientClose() {
    char buf[4096];
    while (waitFor(POLLIN)) {
      const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        hungUp_ = true;
        return;
      }
    }
  }

  // Closes with a reset instead of the orderly end of the stream.
  void reset() {
    // Lingering switched on with a time of zero makes close drop unsent data and send a reset.
    const linger hard{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    ::close(fd_);
    // Cleared so that the destructor does not close the same number again, which another thread
    // may have been given by then.
    fd_ = -1;
  }

  bool hungUp() const { return hungUp_; }

 private:
  // Waits until the socket is ready for `events`; false on stop or error.
  bool waitFor(short events) {
    // Polls in short slices because a stop does not wake a poll; the flag is looked at again
    // between slices. A time-out or an interrupting signal just goes round once more.
    for (;;) {
      if (server_.stopping()) return false;
      pollfd p{fd_, events, 0};
      const int r = ::poll(&p, 1, kPollMillis);
      if (r < 0 && errno != EINTR) return false;
      if (r > 0) {
        // A hang-up that comes together with the wanted event still returns true, so data that
        // arrived before the close can be read.
        if ((p.revents & (POLLERR | POLLNVAL)) != 0 ||
            ((p.revents & POLLHUP) != 0 && (p.revents & events) == 0)) {
          hungUp_ = true;
          return false;
        }
        return true;
      }
    }
  }

  int fd_;
  const HttpTestServer& server_;
  bool hungUp_ = false;
};

HttpTestServer::HttpTestServer() {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) throw std::runtime_error(std::string("test server: socket: ") + std::strerror(errno));
  const int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname reads back below. Servers in
  // parallel tests therefore do not collide.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 64) != 0 ||
      ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    // Saved first, because close may overwrite errno.
    const std::string why = std::strerror(errno);
    ::close(listenFd_);
    throw std::runtime_error("test server: cannot listen on 127.0.0.1: " + why);
  }
  port_ = ntohs(addr.sin_port);
  // Started last, when the socket is listening and the port is known, since the thread uses this
  // object at once.
  acceptor_ = std::thread([this] { acceptLoop(); });
}

HttpTestServer::~HttpTestServer() {
  {
    // Setting the flag under the mutex means that a thread about to wait either sees it or gets
    // the notification that follows.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  // The acceptor is joined before the connection threads, as it is the one that adds to their
  // list.
  acceptor_.join();
  // The acceptor is gone, so the list no longer grows.
  for (auto& w : connections_) w.thread.join();
  ::close(listenFd_);
}

std::string HttpTestServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void HttpTestServer::add(std::string path, Route route) {
  std::lock_guard lock(mutex_);
  // Adding a path again replaces its route. Requests already being answered keep the copy they
  // took.
  routes_[std::move(path)] = std::move(route);
}

void HttpTestServer::serveFixed(std::string path, int status, std::string body, std::string contentType,
                                Headers extraHeaders) {
  Route r;
  r.kind = Kind::Fixed;
  r.status = status;
  r.body = std::move(body);
  r.contentType = std::move(contentType);
  r.headers = std::move(extraHeaders);
  add(std::move(path), std::move(r));
}

void HttpTestServer::serveSlow(std::string path, std::string body, std::size_t chunkBytes,
                               std::chrono::milliseconds delay) {
  Route r;
  r.kind = Kind::Slow;
  r.body = std::move(body);
  // A chunk of zero bytes would keep the sending loop from ever moving forward, so the least is 1.
  r.chunkBytes = std::max<std::size_t>(1, chunkBytes);
  r.delay = delay;
  add(std::move(path), std::move(r));
}

void HttpTestServer::serveReset(std::string path, std::string bodyStart, std::size_t declaredLength) {
  Route r;
  r.kind = Kind::Reset;
  r.body = std::move(bodyStart);
  // This goes into Content-Length as given, whatever the size of bodyStart, so the head can
  // promise more than is sent before the reset.
  r.length = declaredLength;
  add(std::move(path), std::move(r));
}

void HttpTestServer::serveGenerated(std::string path, std::size_t totalBytes, bool declareLength) {
  Route r;
  r.kind = Kind::Generated;
  r.length = totalBytes;
  r.declareLength = declareLength;
  add(std::move(path), std::move(r));
}

void HttpTestServer::serveRaw(std::string path, std::string bytes) {
  Route r;
  r.kind = Kind::Raw;
  r.body = std::move(bytes);
  add(std::move(path), std::move(r));
}

HttpTestServer::RouteStats HttpTestServer::stats(std::string_view path) const {
  std::lock_guard lock(mutex_);
  const auto it = stats_.find(path);
  // A path that was never requested gives zero counts and gets no entry.
  return it == stats_.end() ? RouteStats{} : it->second;
}

std::size_t HttpTestServer::totalRequests() const {
  std::lock_guard lock(mutex_);
  return totalRequests_;
}

bool HttpTestServer::waitFinished(std::string_view path, std::size_t count,
                                  std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // The count covers all requests to the path so far, so for a second round pass the total: 2
  // after two requests, not 1. Returns false if the time runs out first.
  return changed_.wait_for(lock, timeout, [&] {
    const auto it = stats_.find(path);
    return it != stats_.end() && it->second.finished >= count;
  });
}

bool HttpTestServer::stopping() const {
  std::lock_guard lock(mutex_);
  return stopping_;
}

bool HttpTestServer::pause(std::chrono::milliseconds delay) const {
  std::unique_lock lock(mutex_);
  // True when the whole delay has passed, false as soon as the server stops. Notifications about
  // other changes do not shorten the delay, because the predicate is tested again.
  return !changed_.wait_for(lock, delay, [this] { return stopping_; });
}

void HttpTestServer::serveSilent(std::string path) {
  Route r;
  r.kind = Kind::Silent;
  add(std::move(path), std::move(r));
}

void HttpTestServer::serveHeld(std::string path, std::string body, std::string contentType) {
  Route r;
  r.kind = Kind::Held;
  r.body = std::move(body);
  r.contentType = std::move(contentType);
  add(std::move(path), std::move(r));
}

void HttpTestServer::release() {
  {
    std::lock_guard lock(mutex_);
    // A flag and not a count: it frees all held requests at once, and one that arrives later finds
    // it set and does not wait.
    released_ = true;
  }
  changed_.notify_all();
}

void HttpTestServer::acceptLoop() {
  for (;;) {
    if (stopping()) return;
    pollfd p{listenFd_, POLLIN, 0};
    // The time-out brings the loop back to the stop check even if no client ever connects.
    if (::poll(&p, 1, kPollMillis) <= 0) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    // Finished threads are collected whenever a new connection comes in, so a long test does not
    // pile them up. Joining with the mutex held cannot deadlock, because a worker sets its flag
    // after its last use of the mutex.
    std::erase_if(connections_, [](Worker& w) {
      if (!w.over->load()) return false;
      w.thread.join();
      return true;
    });
    // Held by both the thread and its list entry, so the flag stays valid when the list moves or
    // erases entries.
    auto over = std::make_shared<std::atomic<bool>>(false);
    connections_.push_back({std::thread([this, fd, over] {
                              handle(fd);
                              over->store(true);
                            }),
                            over});
  }
}

bool HttpTestServer::findRoute(const std::string& target, std::string& path, Route& route) const {
  // The query plays no part in the lookup: "/a?x=1" and "/a" use the same route and the same
  // counts. The path is filled in even if no route matches, as the 404 answer needs it.
  path = target.substr(0, target.find('?'));
  std::lock_guard lock(mutex_);
  const auto it = routes_.find(path);
  if (it == routes_.end()) return false;
  // Copied so that the mutex is free during a long answer, and so that a later change of the route
  // cannot disturb it.
  route = it->second;
  return true;
}

void HttpTestServer::noteRequest(const std::string& path) {
  std::lock_guard lock(mutex_);
  ++stats_[path].requests;
  ++totalRequests_;
}

void HttpTestServer::noteSent(const std::string& path, std::size_t bytes) {
  std::lock_guard lock(mutex_);
  stats_[path].bodyBytesSent += bytes;
}

void HttpTestServer::noteFinished(const std::string& path, bool hungUp) {
  {
    std::lock_guard lock(mutex_);
    auto& s = stats_[path];
    ++s.finished;
    if (hungUp) ++s.hangups;
  }
  // Wakes waitFinished, after the lock is released so that the woken thread can take it straight
  // away.
  changed_.notify_all();
}

// Plays one connection from request to close on its own thread. A route that ends normally falls
// through to the orderly finish at the bottom, while the reset and silent ones record their end
// themselves and return early.
void HttpTestServer::handle(int fd) {
  Connection c(fd, *this);
  const std::string target = c.readRequestTarget();
  // Without a complete request there is no path to count, so the connection leaves no trace in the
  // statistics.
  if (target.empty()) return;
  std::string path;
  Route route;
  if (!findRoute(target, path, route)) {
    route = Route{};
    route.status = 404;
    route.body = "no route for " + path;
  }
  // Counted before the answer starts, so a test can see that a held or silent request has arrived.
  noteRequest(path);

  bool whole = true;
  switch (route.kind) {
    case Kind::Fixed: {
      const std::size_t length = route.body.size();
      whole = c.sendAll(head(route.status, route.contentType, &length, route.headers), path, *this, false) &&
              c.sendAll(route.body, path, *this, true);
      break;
    }
    case Kind::Slow: {
      const std::size_t length = route.body.size();
      whole = c.sendAll(head(200, route.contentType, &length, {}), path, *this, false);
      // The delay comes before each chunk, the first included: 10 bytes in chunks of 4 go out as
      // 4, 4 and 2 after three delays.
      for (std::size_t at = 0; whole && at < route.body.size(); at += route.chunkBytes)
        whole = pause(route.delay) &&
                c.sendAll(std::string_view(route.body).substr(at, route.chunkBytes), path, *this, true);
      break;
    }
    case Kind::Reset:
      c.sendAll(head(200, route.contentType, &route.length, {}), path, *this, false);
      c.sendAll(route.body, path, *this, true);
      pause(std::chrono::milliseconds(50));  // let the start of the body reach the client first
      c.reset();
      // The server broke this connection itself, so it is not counted as a hang-up by the client.
      noteFinished(path, false);
      return;
    case Kind::Generated: {
      whole = c.sendAll(head(200, route.contentType, route.declareLength ? &route.length : nullptr, {}), path,
                        *this, false);
      std::string chunk;
      // The body is made piece by piece, so a huge one never sits in memory whole. 150000 bytes go
      // out as 65536, 65536 and 18928.
      for (std::size_t at = 0; whole && at < route.length; at += chunk.size()) {
        chunk.resize(std::min<std::size_t>(64 * 1024, route.length - at));
        // Each byte depends on its position in the whole body and not in the chunk, so the content
        // does not change with the chunk size.
        for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = generatedByte(at + i);
        whole = c.sendAll(chunk, path, *this, true);
      }
      break;
    }
    case Kind::Raw:
      // The bytes go out as they are, with no head added, and are left out of the body count.
      whole = c.sendAll(route.body, path, *this, false);
      break;
    case Kind::Silent:
      c.waitForClientClose();
      noteFinished(path, c.hungUp());
      return;
    case Kind::Held: {
      {
        std::unique_lock lock(mutex_);
        // Waiting gives up the mutex, so other requests go on. Stopping ends the wait too, and the
        // sends below then fail at once.
        changed_.wait(lock, [this] { return released_ || stopping_; });
      }
      const std::size_t length = route.body.size();
      whole = c.sendAll(head(200, route.contentType, &length, {}), path, *this, false) &&
              c.sendAll(route.body, path, *this, true);
      break;
    }
  }
  // An answer that was cut short skips the wait for the client; the socket closes when the
  // connection object goes out of scope.
  if (whole) c.finishGracefully();
  noteFinished(path, c.hungUp());
}

}  // namespace fl::test
