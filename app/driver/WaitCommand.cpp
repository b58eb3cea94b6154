// Waiting for the game: frames run until a condition holds, or until the
// bound on frames is reached. The condition is checked before the first
// frame (a condition that already holds takes none) and after each one.
#include <functional>

#include "app/cli/Options.h"
#include "app/driver/Addressing.h"
#include "app/driver/Command.h"
#include "platform/engine/SceneManager.h"

namespace fl::app {

namespace {

constexpr long long kDefaultWaitFrames = 600;

using Condition = std::function<bool()>;

// A field that equals a value, or has reached one from below or above.
Condition fieldCondition(Engine& engine, const CommandArgs& args) {
  const int tests = args.has("equals") + args.has("atLeast") + args.has("atMost");
  if (tests != 1) throw CommandError("wait: a field wait takes one of \"equals\", \"atLeast\" or \"atMost\"");
  (void)fieldJson(engine, args);  // refuses a bad address now, not after the frames
  if (args.has("equals")) {
    const Json wanted = args.required("equals");
    return [&engine, &args, wanted] { return fieldJson(engine, args) == wanted; };
  }
  const bool atLeast = args.has("atLeast");
  const double bound = args.finiteNumber(atLeast ? "atLeast" : "atMost");
  if (!fieldJson(engine, args).is_number()) throw CommandError("wait: \"atLeast\" and \"atMost\" compare number fields");
  return [&engine, &args, atLeast, bound] {
    const Json v = fieldJson(engine, args);
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return atLeast ? d >= bound : d <= bound;
  };
}

Condition condition(DriverContext& ctx, const CommandArgs& args) {
  Engine& engine = ctx.engine;
  const int kinds = args.has("scene") + args.has("exists") + args.has("active") + args.has("inactive") +
                    args.has("log") + args.has("field");
  if (kinds != 1)
    throw CommandError(
        "wait: give one condition: \"scene\", \"exists\", \"active\", \"inactive\", \"log\" or \"field\" (with "
        "\"type\")");
  for (const char* fieldOnly : {"type", "index", "equals", "atLeast", "atMost"})
    if (args.has(fieldOnly) && !args.has("field"))
      throw CommandError(std::string("wait: \"") + fieldOnly + "\" goes with \"field\"");
  if (args.has("scene")) {
    const std::string name = args.text("scene");
    if (!engine.scenes().exists(name)) throw CommandError("wait: no scene named \"" + name + "\"");
    return [&engine, name] { return engine.scenes().activeScene() == name; };
  }
  if (args.has("exists") || args.has("active")) {
    const bool mustBeActive = args.has("active");
    const std::string path = args.text(mustBeActive ? "active" : "exists");
    return [&engine, path, mustBeActive] {
      GameObject* o = engine.findByPath(path);
      return o && (!mustBeActive || o->activeInHierarchy());
    };
  }
  if (args.has("inactive")) {
    // Gone counts: a panel that closes may be destroyed rather than hidden.
    const std::string path = args.text("inactive");
    return [&engine, path] {
      GameObject* o = engine.findByPath(path);
      return !o || !o->activeInHierarchy();
    };
  }
  if (args.has("log")) {
    const std::string text = args.text("log");
    // Lines written from now on; the ring buffer may drop older ones.
    auto from = std::make_shared<uint64_t>(engine.log().next());
    return [&engine, text, from] {
      for (const LogLine& l : engine.log().since(*from))
        if (l.text.find(text) != std::string::npos) return true;
      *from = engine.log().next();
      return false;
    };
  }
  return fieldCondition(engine, args);
}

Json wait(DriverContext& ctx, const CommandArgs& args) {
  const long long bound = args.wholeNumber("frames", 0, kMaxFrames, kDefaultWaitFrames);
  const Condition holds = condition(ctx, args);
  long long ran = 0;
  bool met = holds();
  while (!met && ran < bound) {
    if (!ctx.runFrame()) throw CommandError("wait: the game ended after " + std::to_string(ran) + " frame(s)");
    ++ran;
    met = holds();
  }
  Json a = clockAnswer(ctx.engine);
  a["frames"] = ran;
  a["timedOut"] = !met;
  return a;
}

}  // namespace

void addWaitCommand(CommandTable& table) {
  table["wait"] = {{"frames", "scene", "exists", "active", "inactive", "log", "field", "type", "index", "equals", "atLeast",
                    "atMost"},
                   wait,
                   Effect::Frames};
}

}  // namespace fl::app
