/*
 * Listens on a TCP or Unix stream socket and turns the bytes of one client into lines for a
 * handler. parseListenAddress checks the text, listen binds it, and the caller then calls serve
 * again and again. A serve call first runs lines already queued in pending_; with none queued it
 * polls once, reads at most one buffer, runs the complete lines and takes a new connection last.
 * drop resets client_ and pending_ together, so a new client starts with nothing from the one
 * before.
 */
#include "app/driver/DriverServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace fl::app {

namespace {

// A client that never ends a line must not grow the buffer without bound.
constexpr size_t kMaxLineBytes = 16u << 20;

const char* const kBusy =
    R"({"ok":false,"error":"the driver already has a client: one connection at a time; this one is closed"})"
    "\n";

// Reads errno, so it has to be called right after the failing call, before another library call
// can replace the code.
std::string sysError(const std::string& what) { return what + ": " + std::strerror(errno); }

// The whole text must be digits up to 65535: "80x" fails because parsing stops before the x, and
// 65536 fails the range check. port is left alone on failure.
bool parsePort(std::string_view text, uint16_t& port) {
  unsigned value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > 65535) return false;
  port = static_cast<uint16_t>(value);
  return true;
}

void closeOnExec(int fd) { fcntl(fd, F_SETFD, FD_CLOEXEC); }

}  // namespace

std::optional<ListenAddress> parseListenAddress(std::string_view text, bool anyHost, std::string& error) {
  ListenAddress a;
  if (text.find('/') != std::string_view::npos) {
    // sun_path also holds the closing zero byte, so a path as long as the array is already too
    // long; listen relies on this when it copies size() + 1 bytes.
    if (text.size() >= sizeof(sockaddr_un::sun_path)) {
      error = "the Unix socket path is longer than " + std::to_string(sizeof(sockaddr_un::sun_path) - 1) + " bytes";
      return std::nullopt;
    }
    a.unixPath = std::string(text);
    return a;
  }
  std::string_view port = text;
  if (size_t colon = text.rfind(':'); colon != std::string_view::npos) {
    a.host = std::string(text.substr(0, colon));
    port = text.substr(colon + 1);
    if (a.host == "localhost") a.host = "127.0.0.1";
  }
  in_addr probe{};
  if (!parsePort(port, a.port) || inet_pton(AF_INET, a.host.c_str(), &probe) != 1) {
    error = "needs PORT, HOST:PORT (an IPv4 address) or a Unix socket path with a '/', got '" + std::string(text) + "'";
    return std::nullopt;
  }
  if (a.host != "127.0.0.1" && !anyHost) {
    error = "listens on 127.0.0.1 only, unless --drive-listen-any is given (got host " + a.host + ")";
    return std::nullopt;
  }
  return a;
}

std::unique_ptr<DriverServer> DriverServer::listen(const ListenAddress& address, std::string& error) {
  // Owned from the start, so a return of null below closes the socket through the destructor.
  std::unique_ptr<DriverServer> s(new DriverServer());
  const bool local = !address.unixPath.empty();
  s->listener_ = socket(local ? AF_UNIX : AF_INET, SOCK_STREAM, 0);
  if (s->listener_ < 0) {
    error = sysError("no socket");
    return nullptr;
  }
  closeOnExec(s->listener_);
  int bound = -1;
  if (local) {
    sockaddr_un un{};
    un.sun_family = AF_UNIX;
    std::memcpy(un.sun_path, address.unixPath.c_str(), address.unixPath.size() + 1);
    // A socket file left by an earlier run would refuse the bind; anything
    // else at the path is not ours to remove.
    struct stat st {};
    if (lstat(address.unixPath.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) unlink(address.unixPath.c_str());
    bound = bind(s->listener_, reinterpret_cast<sockaddr*>(&un), sizeof un);
    // Set only once the bind worked, since the destructor removes the file at unixPath_.
    if (bound == 0) s->unixPath_ = s->address_ = address.unixPath;
  } else {
    const int yes = 1;
    setsockopt(s->listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_port = htons(address.port);
    inet_pton(AF_INET, address.host.c_str(), &in.sin_addr);
    bound = bind(s->listener_, reinterpret_cast<sockaddr*>(&in), sizeof in);
    socklen_t len = sizeof in;
    // With port 0 the system picks one; getsockname tells which, and address_ carries that number.
    if (bound == 0 && getsockname(s->listener_, reinterpret_cast<sockaddr*>(&in), &len) == 0)
      s->address_ = address.host + ":" + std::to_string(ntohs(in.sin_port));
  }
  if (bound != 0) {
    error = sysError("cannot listen on " + (local ? address.unixPath : address.host + ":" + std::to_string(address.port)));
    return nullptr;
  }
  if (::listen(s->listener_, 4) != 0) {
    error = sysError("cannot listen on " + s->address_);
    return nullptr;
  }
  return s;
}

DriverServer::~DriverServer() {
  drop();
  if (listener_ >= 0) close(listener_);
  if (!unixPath_.empty()) unlink(unixPath_.c_str());
}

void DriverServer::drop() {
  if (client_ >= 0) close(client_);
  client_ = -1;
  pending_.clear();
}

void DriverServer::accept() {
  const int fd = ::accept(listener_, nullptr, nullptr);
  if (fd < 0) return;
  closeOnExec(fd);
  if (client_ >= 0) {
    // Short enough for the socket's buffer: the write does not wait.
    (void)!write(fd, kBusy, std::strlen(kBusy));
    close(fd);
    return;
  }
  const int yes = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);  // fails harmlessly on a Unix socket
  client_ = fd;
}

bool DriverServer::send(const std::string& answer) {
  size_t done = 0;
  while (done < answer.size()) {
    // The kernel may take only part of the answer, so the loop goes on from done. MSG_NOSIGNAL
    // turns a closed peer into an error return where SIGPIPE would by default end the process.
    const ssize_t n = ::send(client_, answer.data() + done, answer.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void DriverServer::serve(int timeoutMs, const LineHandler& handle, const std::function<bool()>& stop) {
  // Each line is a view into pending_, so the handled bytes are erased only after the loop. With
  // "a\r\nb" queued, handle gets "a", start becomes 3 and "b" stays for the next read.
  auto runLines = [&] {
    size_t start = 0;
    for (size_t nl; !stop() && (nl = pending_.find('\n', start)) != std::string::npos; start = nl + 1) {
      std::string_view line(pending_.data() + start, nl - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      std::string answer = handle(line);
      if (!answer.empty() && !send(answer + '\n')) return drop();
    }
    pending_.erase(0, start);
  };
  // Lines a stop left queued go first, without waiting.
  if (client_ >= 0 && pending_.find('\n') != std::string::npos) return runLines();

  pollfd fds[2] = {{listener_, POLLIN, 0}, {client_, POLLIN, 0}};
  const nfds_t n = client_ >= 0 ? 2 : 1;
  if (poll(fds, n, timeoutMs) <= 0) return;
  if (n == 2 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
    char buffer[65536];
    const ssize_t got = recv(client_, buffer, sizeof buffer, 0);
    if (got <= 0) {
      // Zero bytes is an orderly hang-up; an interrupted or empty read keeps the client.
      if (got == 0 || (errno != EINTR && errno != EAGAIN)) drop();
    } else {
      pending_.append(buffer, static_cast<size_t>(got));
      runLines();
      if (client_ >= 0 && pending_.size() > kMaxLineBytes) {
        send(R"({"ok":false,"error":"malformed line: longer than 16 MiB; the connection is closed"})"
             "\n");
        drop();
      }
    }
  }
  // Last, so a client dropped above has already freed the place for the one waiting.
  if (fds[0].revents & POLLIN) accept();
}

}  // namespace fl::app
