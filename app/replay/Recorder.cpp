#include "app/replay/Recorder.h"

#include "platform/engine/Engine.h"

namespace fl::app {

Recorder::Recorder(Engine& engine, const std::filesystem::path& file)
    : engine_(engine), file_(file), out_(file, std::ios::binary | std::ios::trunc) {}

std::unique_ptr<Recorder> Recorder::start(Engine& engine, const std::filesystem::path& file, RecordingHeader header,
                                          std::string& why) {
  std::unique_ptr<Recorder> r(new Recorder(engine, file));
  r->frameTime_ = header.frameTime;
  r->out_ << headerLine(header);
  if (!r->out_.flush()) {
    why = "the recording " + file.string() + " cannot be written";
    return nullptr;
  }
  engine.watchFrames({[rec = r.get()](double dt) { rec->beforeFrame(dt); }, [rec = r.get()] { rec->afterFrame(); }});
  return r;
}

Recorder::~Recorder() { engine_.watchFrames({}); }

void Recorder::acted(const Json& command) {
  next_.frame = engine_.time().frame + 1;
  next_.commands.push_back(command);
}

void Recorder::beforeFrame(double dt) {
  next_.frame = engine_.time().frame + 1;
  if (dt != frameTime_) next_.dt = dt;
  next_.input = engine_.input().pending();
  for (const DragEvent& d : next_.input.drags) {
    const auto* target = dynamic_cast<const GameObject*>(HandleTable::lookup(d.target));
    next_.drags.push_back({target ? target->path() : std::string(), d.position, d.pointerId});
  }
  next_.input.drags.clear();
  if (!next_.empty()) appendFrameLines(next_, axes_, lines_);
  next_ = {};
}

void Recorder::afterFrame() {
  const uint64_t frame = engine_.time().frame;
  if (frame % kCheckEvery != 0) return;
  lines_ += checkLine({frame, digestState(engine_)});
  lastCheck_ = frame;
  write();
}

void Recorder::write() {
  out_.write(lines_.data(), static_cast<std::streamsize>(lines_.size()));
  out_.flush();
  lines_.clear();
}

bool Recorder::finish(std::string& why) {
  if (finished_) return true;
  finished_ = true;
  engine_.watchFrames({});
  const uint64_t frame = engine_.time().frame;
  // The state at the end, then the commands that came after the last frame
  // (they act on no frame, but a replay runs them too).
  if (frame != lastCheck_) lines_ += checkLine({frame, digestState(engine_)});
  if (!next_.commands.empty()) appendFrameLines(next_, axes_, lines_);
  lines_ += endLine(frame);
  write();
  if (!out_) {
    why = "the recording " + file_.string() + " could not be written whole";
    return false;
  }
  return true;
}

}  // namespace fl::app
