// A file of driver command lines fed to the game while the window runs.
// The window owns the clock, so the two commands that run frames in the
// driver are waits here: {"cmd":"step","frames":N} lets N frames of the
// window pass and {"cmd":"advance","seconds":S} lets S seconds of unscaled
// game time pass, drawn as they go; {"cmd":"quit"} ends the window. Every
// other line goes to the driver as it is. Blank lines and lines starting
// with '#' are skipped.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fl::window {

class DriveScript {
 public:
  explicit DriveScript(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  // Nullopt, with the reason, when the file cannot be read.
  static std::optional<DriveScript> load(const std::filesystem::path& file, std::string& error);

  // Before each frame: runs lines until one says to wait. now: unscaled
  // game time.
  void feed(double now, const std::function<void(const std::string&)>& run);
  bool done() const { return next_ >= lines_.size() && waitFrames_ == 0 && !waitUntil_; }
  bool quitAsked() const { return quit_; }
  // Lines that go to the driver (none: the script only waits).
  bool needsDriver() const;

 private:
  enum class LineKind { Skip, Step, Advance, Quit, Command };
  struct Parsed {
    LineKind kind = LineKind::Skip;
    double amount = 0;
  };
  static Parsed parse(const std::string& line);

  std::vector<std::string> lines_;
  size_t next_ = 0;
  long long waitFrames_ = 0;
  std::optional<double> waitUntil_;
  bool quit_ = false;
};

}  // namespace fl::window
