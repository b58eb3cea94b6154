// What makes a run, as a recording keeps it: the build, seed, settings and
// frame time, the store as it was before the first scene, and then, frame
// by frame, the driver commands that acted between frames, the input fed,
// and every 60 frames a digest of the state. The file is JSON lines, so a
// bug report can be read; the input of a frame is one short line (an axis
// by the number its name was given when it first came), as most frames have
// one. Reading it again is strict, so a damaged, cut or hand-edited file is
// refused with one line that says where and why.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/driver/JsonValues.h"
#include "app/replay/StateDigest.h"
#include "platform/engine/Input.h"
#include "platform/store/Entry.h"

namespace fl::app {

constexpr int kRecordingFormat = 3;
// A digest of the state is kept after every this many frames, and at the end.
constexpr uint64_t kCheckEvery = 60;

struct RecordingError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct RecordingHeader {
  std::string game;  // the version of the build that made it
  uint64_t seed = 0;
  double frameTime = 1.0 / 60.0;
  std::vector<std::pair<std::string, std::string>> settings;
  std::vector<store::Entry> store;
};

// A pointer drag of the feed, its target named by path (handles are the
// run's own).
struct RecordedDrag {
  std::string path;
  Vec2 position;
  int pointerId = 0;
};

// What happened before one frame. Frames with nothing are not kept.
struct RecordedFrame {
  uint64_t frame = 0;              // the frame this comes before (the first frame is 1)
  std::vector<Json> commands;      // driver commands that acted, in order
  std::optional<double> dt;        // when the frame lasted other than the frame time
  Input::Feed input;               // drags aside
  std::vector<RecordedDrag> drags;
  bool empty() const { return commands.empty() && !dt && input.empty() && drags.empty(); }
};

struct RecordedCheck {
  uint64_t frame = 0;  // taken after this frame
  StateDigest digest;
};

struct Recording {
  RecordingHeader header;
  std::vector<RecordedFrame> frames;  // ascending
  std::vector<RecordedCheck> checks;  // ascending
  uint64_t frameCount = 0;            // frames run; commands kept for the frame after it ran after the last
};

// The numbers a recording gives axis names, in the order they first came.
struct AxisNumbers {
  std::vector<std::string> names;
};

// One line each, with its newline. The lines of a frame are added to `out`
// (a recorder keeps them until it writes), with a line before the input's
// for each axis name that has no number yet.
std::string headerLine(const RecordingHeader& header);
void appendFrameLines(const RecordedFrame& frame, AxisNumbers& axes, std::string& out);
std::string checkLine(const RecordedCheck& check);
std::string endLine(uint64_t frameCount);

// Throws RecordingError with one line: "line N: why".
Recording parseRecording(std::string_view text);
// The file, read and parsed; RecordingError names the file.
Recording readRecording(const std::filesystem::path& file);

}  // namespace fl::app
