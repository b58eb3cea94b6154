/*
 * Drives an engine through a recorded run with two hooks given to watchFrames: beforeFrame feeds
 * the frame and afterFrame compares digests. nextFrame_ and nextCheck_ only move forward through
 * the ascending lists, so frames have to be run one by one from the first. nextFrameSeconds must
 * be asked before its frame runs, because beforeFrame moves the cursor past it. The first
 * difference fills difference_, and that alone makes framesLeft false early.
 */
#include "app/replay/Replayer.h"

#include "app/driver/DriverSession.h"
#include "platform/engine/Engine.h"

namespace fl::app {

namespace {

std::string differences(const StateDigest& now, const StateDigest& then) {
  std::string parts;
  for (size_t i = 0; i < now.parts.size(); ++i)
    if (now.parts[i] != then.parts[i]) parts += (parts.empty() ? "" : ", ") + describePart(StateDigest::kPartNames[i]);
  std::string out = "the state differs from the recording in: " + parts;
  if (now.scene != then.scene) out += "; the scene is \"" + now.scene + "\", recorded \"" + then.scene + "\"";
  if (now.objects != then.objects)
    out += "; " + std::to_string(now.objects) + " objects, recorded " + std::to_string(then.objects);
  return out;
}

}  // namespace

void startStore(Engine& engine, const RecordingHeader& header) {
  store::Store& s = engine.store();
  s.removeAll();
  for (const store::Entry& e : header.store) {
    if (const int32_t* i = std::get_if<int32_t>(&e.value)) s.setInt(e.key, *i);
    else if (const float* f = std::get_if<float>(&e.value)) s.setFloat(e.key, *f);
    else s.setString(e.key, std::get<std::string>(e.value));
  }
}

// recording_ is declared before session_ and so is filled first; the frame time has to come from
// the member, as the parameter has been moved from.
Replayer::Replayer(Engine& engine, Recording recording)
    : engine_(engine),
      recording_(std::move(recording)),
      session_(std::make_unique<DriverSession>(engine, recording_.header.frameTime)) {
  engine_.watchFrames({[this](double) { beforeFrame(); }, [this] { afterFrame(); }});
}

// The hooks hold this, so they must not outlive it.
Replayer::~Replayer() { engine_.watchFrames({}); }

bool Replayer::framesLeft() const { return !differs() && engine_.time().frame < recording_.frameCount; }

double Replayer::nextFrameSeconds() const {
  // The engine's count is of frames already run: after 239, the entry looked for is 240.
  const uint64_t frame = engine_.time().frame + 1;
  if (nextFrame_ < recording_.frames.size() && recording_.frames[nextFrame_].frame == frame &&
      recording_.frames[nextFrame_].dt)
    return *recording_.frames[nextFrame_].dt;
  return recording_.header.frameTime;
}

void Replayer::runAll() {
  while (framesLeft()) engine_.runFrame(nextFrameSeconds());
  finish();
}

void Replayer::runCommands(const RecordedFrame& f) {
  for (const Json& c : f.commands) {
    const std::string answer = session_->handleLine(c.dump());
    // Only the first refusal is kept; the frame's remaining commands still run.
    if (answer.find("\"ok\":false") != std::string::npos && difference_.empty())
      difference_ = "frame " + std::to_string(f.frame) + ": the recorded command " + c.dump() +
                    " is refused now: " + Json::parse(answer).value("error", answer);
  }
}

void Replayer::beforeFrame() {
  const uint64_t frame = engine_.time().frame + 1;
  Input::Feed feed;
  if (nextFrame_ < recording_.frames.size() && recording_.frames[nextFrame_].frame == frame) {
    const RecordedFrame& f = recording_.frames[nextFrame_++];
    runCommands(f);
    feed = f.input;
    for (const RecordedDrag& d : f.drags) {
      // Looked up after the frame's commands, which may have changed the objects. With nothing at
      // the path the drag is still fed, with a default Handle.
      GameObject* target = engine_.findByPath(d.path);
      feed.drags.push_back({target ? target->handle() : Handle{}, d.position, d.pointerId});
    }
  }
  // Done for frames without an entry too: the empty feed clears any live input.
  engine_.input().replacePending(std::move(feed));
}

void Replayer::afterFrame() {
  const uint64_t frame = engine_.time().frame;
  if (differs() || nextCheck_ >= recording_.checks.size() || recording_.checks[nextCheck_].frame != frame) return;
  const StateDigest& then = recording_.checks[nextCheck_++].digest;
  const StateDigest now = digestState(engine_);
  if (now == then) {
    ++matched_;
    lastMatched_ = frame;
    return;
  }
  // lastMatched_ of 0 can stand for none because frames count from 1.
  difference_ = "frame " + std::to_string(frame) + " (the first check to differ; the last that matched was " +
                (lastMatched_ ? "at frame " + std::to_string(lastMatched_) : std::string("none")) +
                "): " + differences(now, then);
}

void Replayer::finish() {
  if (finished_) return;
  finished_ = true;
  engine_.watchFrames({});
  if (differs()) return;
  // With frameCount 240 these are the commands kept for frame 241, which itself is never run.
  if (nextFrame_ < recording_.frames.size()) runCommands(recording_.frames[nextFrame_++]);
}

}  // namespace fl::app
