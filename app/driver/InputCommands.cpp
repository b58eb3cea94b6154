// Input fed as a player's touches and keys would be: it applies from the
// next frame.
#include <limits>

#include "app/driver/Addressing.h"
#include "app/driver/Command.h"

namespace fl::app {

namespace {

Json key(DriverContext& ctx, const CommandArgs& args) {
  // The upper limit is that of a 32-bit int, so the cast below keeps the value.
  const auto code = args.wholeNumber("code", 0, std::numeric_limits<int32_t>::max());
  ctx.engine.input().tapKey(static_cast<int>(code));
  return okAnswer();
}

Json axis(DriverContext& ctx, const CommandArgs& args) {
  std::string name = args.text("name");
  // An empty string passes text, so it is refused here.
  if (name.empty()) args.refuse("name", "an axis name");
  const double value = args.finiteNumber("value");
  if (value < -1e6 || value > 1e6) args.refuse("value", "a number from -1000000 to 1000000");
  ctx.engine.input().setAxis(std::move(name), static_cast<float>(value));
  return okAnswer();
}

Json drag(DriverContext& ctx, const CommandArgs& args) {
  // The target and the position are both checked before the drag is queued, so a refusal queues
  // nothing. The queue is given the object's handle, not a reference.
  GameObject& target = addressedInstance(ctx.engine, args).gameObject();
  std::vector<float> to = args.numbers("to", 2);
  ctx.engine.input().queueDrag(target.handle(), {to[0], to[1]});
  return okAnswer();
}

}  // namespace

// Feeds keeps these out of DriverSession's onActed call, which is made for Acts alone.
void addInputCommands(CommandTable& table) {
  table["key"] = {{"code"}, key, Effect::Feeds};
  table["axis"] = {{"name", "value"}, axis, Effect::Feeds};
  table["drag"] = {{"type", "index", "to"}, drag, Effect::Feeds};
}

}  // namespace fl::app
