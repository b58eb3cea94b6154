// Hands an address to the desktop's opener (xdg-open by default). The
// address is one argument of the new process, never part of a shell
// command, so no character in it can run anything.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace fl::window {

class UrlOpener {
 public:
  // program: a name looked up on PATH, or a path.
  explicit UrlOpener(std::string program = "xdg-open");
  ~UrlOpener();  // reaps what has exited; does not wait for the rest
  UrlOpener(const UrlOpener&) = delete;
  UrlOpener& operator=(const UrlOpener&) = delete;

  bool available() const { return !resolved_.empty(); }
  const std::string& program() const { return program_; }
  // False (with the reason) when the address is not http(s), or the opener
  // is missing or cannot start.
  bool open(const std::string& url, std::string& reason);
  // Collects finished openers so none stays a zombie.
  void reap();
  // Waits for every started opener (tests).
  void waitAll();

 private:
  std::string program_, resolved_;
  std::vector<pid_t> children_;
};

// True for an http:// or https:// address (scheme in any case).
bool isWebAddress(std::string_view url);

// Where a program name is found on PATH (or the path itself when it holds
// a '/' and can run); empty when nowhere.
std::string findOnPath(const std::string& program);

}  // namespace fl::window
