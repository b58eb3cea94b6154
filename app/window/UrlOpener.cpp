#include "app/window/UrlOpener.h"

#include <cctype>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#ifdef __EMSCRIPTEN__
#include "platform/web/BrowserTab.h"
#endif

extern char** environ;

namespace fl::window {

std::string findOnPath(const std::string& program) {
  if (program.empty()) return {};
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0 ? program : std::string();
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/local/bin:/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (dir.empty()) continue;
    const std::string candidate = dir + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

bool isWebAddress(std::string_view url) {
  auto startsWith = [url](std::string_view scheme) {
    if (url.size() <= scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

UrlOpener::UrlOpener(std::string program) : program_(std::move(program)), resolved_(findOnPath(program_)) {}

UrlOpener::~UrlOpener() { reap(); }

bool UrlOpener::open(const std::string& url, std::string& reason) {
  reap();
#ifdef __EMSCRIPTEN__
  // In the browser the page itself is the opener: a new tab.
  if (!isWebAddress(url)) {
    reason = "only http and https addresses are opened, not \"" + url.substr(0, 80) + "\"";
    return false;
  }
  if (!web::openTab(url)) {
    reason = "the browser refused to open a new tab";
    return false;
  }
  return true;
#endif
  if (resolved_.empty()) {
    reason = "no desktop opener (" + program_ + ") on this machine";
    return false;
  }
  // The desktop opener also opens local files, other schemes' handlers and
  // takes options; the game only ever means a web page.
  if (!isWebAddress(url)) {
    reason = "only http and https addresses are opened, not \"" + url.substr(0, 80) + "\"";
    return false;
  }
  std::string prog = resolved_, arg = url;
  char* argv[] = {prog.data(), arg.data(), nullptr};
  pid_t pid = 0;
  const int err = posix_spawn(&pid, resolved_.c_str(), nullptr, nullptr, argv, environ);
  if (err != 0) {
    reason = program_ + " does not start: " + std::strerror(err);
    return false;
  }
  children_.push_back(pid);
  return true;
}

void UrlOpener::reap() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

void UrlOpener::waitAll() {
  for (pid_t pid : children_) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  children_.clear();
}

}  // namespace fl::window
