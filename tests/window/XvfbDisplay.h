// A virtual X display for the window tests: Xvfb on a display number it
// picks itself (-displayfd), with Mesa's shader cache in a temporary
// folder and SDL's silent audio driver. One per test process.
#pragma once

#include <string>
#include <sys/types.h>

namespace fl::window::test {

class XvfbDisplay {
 public:
  // The display of this process, started on first use. Null when Xvfb is
  // not installed or does not start (why() says which).
  static XvfbDisplay* shared();
  static const std::string& why();

  ~XvfbDisplay();
  const std::string& name() const { return name_; }

 private:
  XvfbDisplay() = default;
  bool start(std::string& why);
  pid_t pid_ = 0;
  std::string name_, cacheDir_;
};

}  // namespace fl::window::test

// Skips the test when no display server can be started.
#define FL_NEED_DISPLAY()                                                          \
  do {                                                                             \
    if (!::fl::window::test::XvfbDisplay::shared())                                \
      GTEST_SKIP() << "no virtual display: " << ::fl::window::test::XvfbDisplay::why(); \
  } while (0)
