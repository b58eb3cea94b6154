// Writes a recording while the game runs in any mode: the engine's frame
// watch gives it each frame's input just before the frame takes it, and the
// driver sessions give it the commands that acted between frames. A frame
// only adds its lines to memory; with every check the lines and the digest
// go to the writer's thread, which writes and flushes them, so a run that
// is killed keeps all but its last second and a frame waits for no disk.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/replay/Recording.h"
#include "app/replay/RecordingWriter.h"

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
  Recorder(Engine& engine, const std::filesystem::path& file, std::unique_ptr<RecordingWriter> writer);
  void beforeFrame(double dt);
  void afterFrame();
  // The lines kept and a check of the state now, to the writer.
  void sendCheck(std::string after = {});

  Engine& engine_;
  std::filesystem::path file_;
  std::unique_ptr<RecordingWriter> writer_;
  double frameTime_ = 0;
  RecordedFrame next_;  // what has come for the next frame, kept to reuse its room
  AxisNumbers axes_;
  std::string lines_;  // handed over at the next check
  uint64_t lastCheck_ = 0;
  bool finished_ = false;
};

}  // namespace fl::app
