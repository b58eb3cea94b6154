#include "tests/window/XvfbDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "app/window/UrlOpener.h"

extern char** environ;

namespace fl::window::test {

namespace {
std::string& reason() {
  static std::string r;
  return r;
}
}  // namespace

const std::string& XvfbDisplay::why() { return reason(); }

XvfbDisplay* XvfbDisplay::shared() {
  static std::unique_ptr<XvfbDisplay> display = [] {
    std::unique_ptr<XvfbDisplay> d(new XvfbDisplay());
    if (!d->start(reason())) d.reset();
    return d;
  }();
  return display.get();
}

bool XvfbDisplay::start(std::string& why) {
  const std::string xvfb = findOnPath("Xvfb");
  if (xvfb.empty()) {
    why = "Xvfb is not installed (Debian package xvfb)";
    return false;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    why = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  // Xvfb writes the display number it took to this descriptor once it is ready.
  std::string prog = xvfb, screen = "-screen", geometry = "0", size = "2400x1400x24", nolisten = "-nolisten",
              tcp = "tcp", displayfd = "-displayfd", fd = std::to_string(fds[1]);
  char* argv[] = {prog.data(), displayfd.data(), fd.data(), screen.data(), geometry.data(), size.data(),
                  nolisten.data(), tcp.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const int err = posix_spawn(&pid_, xvfb.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (err != 0) {
    close(fds[0]);
    why = std::string("Xvfb does not start: ") + std::strerror(err);
    return false;
  }
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (poll(&p, 1, 60000) > 0) {  // generous: a loaded machine starts it slowly
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    why = "Xvfb did not report a display within 10 s";
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
    return false;
  }
  name_ = ":" + number;
  char tmpl[] = "/tmp/fl-window-mesa-XXXXXX";
  if (const char* dir = mkdtemp(tmpl)) cacheDir_ = dir;
  setenv("DISPLAY", name_.c_str(), 1);
  if (!cacheDir_.empty()) setenv("MESA_SHADER_CACHE_DIR", cacheDir_.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The software renderer starts one worker per core. With four or fewer the
  // leak checker's scan of thread-local storage trips over the renderer's
  // (a fault of the checker, not a leak) and aborts the test binary, so a
  // two-core machine failed where a larger one passed: the same worker count
  // everywhere.
  setenv("LP_NUM_THREADS", "8", 0);
  if (!std::getenv("XDG_RUNTIME_DIR") && !cacheDir_.empty()) setenv("XDG_RUNTIME_DIR", cacheDir_.c_str(), 1);
  return true;
}

XvfbDisplay::~XvfbDisplay() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  if (!cacheDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(cacheDir_, ec);
  }
}

}  // namespace fl::window::test
