// Time and scenes: the only commands that run frames, and the ones that end
// or wait.
#include "app/cli/HeadlessRun.h"
#include "app/cli/Options.h"
#include "app/driver/Command.h"
#include "platform/engine/SceneManager.h"
#include "platform/net/BackgroundJob.h"
#include "platform/net/WebClient.h"

namespace fl::app {

namespace {

// Shared by step and advance. `i` counts completed frames: if the third of five reports the end,
// the error says 2 of 5. Zero frames just answers with the clock.
Json runFrames(DriverContext& ctx, long long frames) {
  for (long long i = 0; i < frames; ++i)
    if (!ctx.runFrame())
      throw CommandError("the game ended after " + std::to_string(i) + " of " + std::to_string(frames) + " frame(s)");
  return clockAnswer(ctx.engine);
}

Json step(DriverContext& ctx, const CommandArgs& args) {
  return runFrames(ctx, args.wholeNumber("frames", 0, kMaxFrames, 1));
}

Json advance(DriverContext& ctx, const CommandArgs& args) {
  // The duration becomes a count of frames of the run's own length, so it is spent in whole
  // frames.
  return runFrames(ctx, framesFor(args.seconds("seconds"), ctx.frameSeconds));
}

Json scene(DriverContext& ctx, const CommandArgs&) {
  Engine& e = ctx.engine;
  Json a = okAnswer();
  a["scene"] = e.scenes().activeScene();
  Json clock = clockAnswer(e);
  // Copied from the clock answer so that these three read the same here as after step or advance.
  for (const char* k : {"frame", "time", "unscaledTime"}) a[k] = clock[k];
  a["timeScale"] = numberJson(e.time().timeScale);
  a["audioPaused"] = e.services().audioPaused;
  a["quitRequested"] = e.services().quitRequested();
  a["activityIndicator"] = e.services().indicatorRunning();
  a["screenSleep"] = e.services().screenSleep;
  return a;
}

Json load(DriverContext& ctx, const CommandArgs& args) {
  const std::string name = args.text("scene");
  // Checked first, so an unknown name is refused before any load is asked for.
  if (!ctx.engine.scenes().exists(name)) throw CommandError("load: no scene named \"" + name + "\"");
  ctx.engine.scenes().load(name);
  return okAnswer();
}

Json idle(DriverContext& ctx, const CommandArgs& args) {
  // Each of the two waits gets the full time-out, so 10 can mean nearly 20 seconds in all.
  // Downloads are waited for first because a finished one may start a decode, which the second
  // wait then covers.
  const double timeout = args.seconds("timeout", 10);
  // Asking for the web client would make one: with none, nothing is in flight.
  if (ctx.engine.hasWeb() && !ctx.engine.web().waitIdle(timeout))
    throw CommandError("idle: " + std::to_string(ctx.engine.web().inFlight()) +
                       " web download(s) still in flight after the time-out");
  // A downloaded picture or feed may still be decoding off the main thread.
  if (!net::background::waitIdle(timeout))
    throw CommandError("idle: " + std::to_string(net::background::running()) +
                       " picture or feed decode(s) still running after the time-out");
  return okAnswer();
}

Json timeScale(DriverContext& ctx, const CommandArgs& args) {
  const double scale = args.finiteNumber("value");
  // Both ends are allowed: 0 and 100 pass, -0.5 is refused.
  if (scale < 0 || scale > 100) args.refuse("value", "a time scale from 0 to 100");
  ctx.engine.time().setTimeScale(scale);
  return okAnswer();
}

Json quit(DriverContext& ctx, const CommandArgs&) {
  // Only raises a flag, so the command can still return its answer.
  ctx.quitAsked = true;
  return okAnswer();
}

}  // namespace

// Reads the clock without moving it, so it can be called between frames at no cost to the run.
Json clockAnswer(const Engine& e) {
  Json a = okAnswer();
  a["frame"] = e.time().frame;
  a["time"] = numberJson(e.time().time);
  a["unscaledTime"] = numberJson(e.time().unscaledTime);
  return a;
}

// A front end that supplies its own frame function takes over, and its false is what makes
// runFrames stop early. Without one the engine steps by the fixed frameSeconds and the result is
// always true.
bool DriverContext::runFrame() {
  if (frontEnd.runFrame) return frontEnd.runFrame();
  engine.runFrame(frameSeconds);
  return true;
}

// The names in the first braces are the arguments each function reads, so the two must change
// together. Effect::Frames marks the two commands that run frames.
void addClockCommands(CommandTable& table) {
  table["step"] = {{"frames"}, step, Effect::Frames};
  table["advance"] = {{"seconds"}, advance, Effect::Frames};
  table["scene"] = {{}, scene};
  table["load"] = {{"scene"}, load, Effect::Acts};
  table["timeScale"] = {{"value"}, timeScale, Effect::Acts};
  table["idle"] = {{"timeout"}, idle};
  table["quit"] = {{}, quit};
}

}  // namespace fl::app
