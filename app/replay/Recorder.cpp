/*
 * Collects what reaches the engine between frames and turns it into recording lines. acted and
 * beforeFrame fill next_, beforeFrame turns it into text in lines_, and sendCheck hands that text
 * to the writer with a digest of the state. finish sends what is left and closes the file.
 */
#include "app/replay/Recorder.h"

#include "platform/engine/Engine.h"

namespace fl::app {

Recorder::Recorder(Engine& engine, const std::filesystem::path& file, std::unique_ptr<RecordingWriter> writer)
    : engine_(engine), file_(file), writer_(std::move(writer)) {}

std::unique_ptr<Recorder> Recorder::start(Engine& engine, const std::filesystem::path& file, RecordingHeader header,
                                          std::string& why) {
  auto writer = RecordingWriter::open(file, headerLine(header), why);
  if (!writer) return nullptr;
  std::unique_ptr<Recorder> r(new Recorder(engine, file, std::move(writer)));
  r->frameTime_ = header.frameTime;
  // The callbacks hold a bare pointer to the recorder, so the watch must be cleared before it
  // dies; the destructor does so even when finish was not called.
  engine.watchFrames({[rec = r.get()](double dt) { rec->beforeFrame(dt); }, [rec = r.get()] { rec->afterFrame(); }});
  return r;
}

Recorder::~Recorder() { engine_.watchFrames({}); }

void Recorder::acted(const Json& command) {
  // The frame counter still shows the last frame run: a command after frame 41 is filed under 42.
  next_.frame = engine_.time().frame + 1;
  next_.commands.push_back(command);
}

void Recorder::beforeFrame(double dt) {
  next_.frame = engine_.time().frame + 1;
  if (dt != frameTime_) next_.dt = dt;
  engine_.input().pending(next_.input);
  next_.drags.clear();
  for (const DragEvent& d : next_.input.drags) {
    // A handle means nothing in another run, so the target's path is kept; a target that is gone
    // gives an empty path.
    const auto* target = dynamic_cast<const GameObject*>(HandleTable::lookup(d.target));
    next_.drags.push_back({target ? target->path() : std::string(), d.position, d.pointerId});
  }
  next_.input.drags.clear();
  if (!next_.empty()) appendFrameLines(next_, axes_, lines_);
  next_.commands.clear();
  // Set only for an unusual frame time, so a leftover would mark later frames too.
  next_.dt.reset();
}

void Recorder::afterFrame() {
  if (engine_.time().frame % kCheckEvery == 0) sendCheck();
}

void Recorder::sendCheck(std::string after) {
  lastCheck_ = engine_.time().frame;
  writer_->send({std::move(lines_), RecordedCheck{lastCheck_, digestState(engine_)}, std::move(after)});
  lines_.clear();
}

bool Recorder::finish(std::string& why) {
  if (finished_) return true;
  finished_ = true;
  engine_.watchFrames({});
  const uint64_t frame = engine_.time().frame;
  // The state at the end, then the commands that came after the last frame
  // (they act on no frame, but a replay runs them too).
  std::string after;
  if (!next_.commands.empty()) {
    // Still holds the last frame's input, which would otherwise be written twice.
    next_.input = {};
    next_.drags.clear();
    appendFrameLines(next_, axes_, after);
  }
  after += endLine(frame);
  // A check already sent for this frame is not repeated.
  if (frame != lastCheck_) {
    sendCheck(std::move(after));
  } else {
    writer_->send({std::move(lines_), std::nullopt, std::move(after)});
  }
  if (!writer_->close()) {
    why = "the recording " + file_.string() + " could not be written whole";
    return false;
  }
  return true;
}

}  // namespace fl::app
