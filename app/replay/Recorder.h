// Writes a recording while the game runs in any mode: the engine's frame
// watch gives it each frame's input just before the frame takes it, and the
// driver sessions give it the commands that acted between frames. Lines are
// kept in memory and written, and flushed, with every check, so a run that
// is killed keeps all but its last second and a frame costs no write.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/replay/Recording.h"

namespace fl {
class Engine;
}

namespace fl::app {

class Recorder {
 public:
  // Before the first scene loads, so the header holds the store as the
  // run found it. Null with the reason when the file cannot be written.
  static std::unique_ptr<Recorder> start(Engine& engine, const std::filesystem::path& file, RecordingHeader header,
                                         std::string& why);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // A driver command that acted at once (DriverSession::onActed).
  void acted(const Json& command);
  // The last check and the end line. False with the reason when the file
  // could not be written whole.
  bool finish(std::string& why);

 private:
  Recorder(Engine& engine, const std::filesystem::path& file);
  void beforeFrame(double dt);
  void afterFrame();
  void write();  // the lines kept, to the file

  Engine& engine_;
  std::filesystem::path file_;
  std::ofstream out_;
  double frameTime_ = 0;
  RecordedFrame next_;  // what has come for the next frame
  AxisNumbers axes_;
  std::string lines_;  // written at the next check
  uint64_t lastCheck_ = 0;
  bool finished_ = false;
};

}  // namespace fl::app
