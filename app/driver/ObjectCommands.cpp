// Scene objects: their states, queries over them, and placing or
// (de)activating one at once.
#include "app/driver/Addressing.h"
#include "app/driver/Command.h"
#include "app/driver/ObjectState.h"
#include "platform/engine/Widgets.h"

namespace fl::app {

namespace {

Json valueAnswer(Json value) {
  Json a = okAnswer();
  a["value"] = std::move(value);
  return a;
}

Json object(DriverContext& ctx, const CommandArgs& args) {
  return valueAnswer(objectState(addressedObject(ctx.engine, args)));
}

Json find(DriverContext& ctx, const CommandArgs& args) {
  const int given = args.has("tag") + args.has("type") + args.has("name") + args.has("text");
  if (given != 1) throw CommandError("find: give one of \"tag\", \"type\", \"name\" or \"text\"");
  Json states = Json::array();
  if (args.has("tag")) {
    for (GameObject* o : ctx.engine.findAllWithTag(args.text("tag"))) states.push_back(objectState(*o));
  } else if (args.has("type")) {
    for (Component* c : ctx.engine.instancesOf(classNamed(args.text("type"))))
      states.push_back(objectState(c->gameObject()));
  } else {
    // By name or by the words a widget shows: every live object, active or
    // not, so a test can tell a hidden button from a missing one.
    const bool byName = args.has("name");
    const std::string wanted = args.text(byName ? "name" : "text");
    ctx.engine.forEachObject([&](GameObject& o) {
      const Text* text = byName ? nullptr : o.getComponent<Text>();
      if (byName ? o.name() == wanted : text && text->text == wanted) states.push_back(objectState(o));
    });
  }
  return valueAnswer(std::move(states));
}

Json tree(DriverContext& ctx, const CommandArgs&) {
  Json states = Json::array();
  ctx.engine.forEachObject([&](GameObject& o) { states.push_back(objectState(o)); });
  return valueAnswer(std::move(states));
}

Json move(DriverContext& ctx, const CommandArgs& args) {
  if (args.has("path") == args.has("type")) throw CommandError("move: give either \"path\" or \"type\" (and \"index\")");
  if (args.has("path") && args.has("index")) throw CommandError("move: \"index\" goes with \"type\", not \"path\"");
  GameObject& o = args.has("path") ? addressedObject(ctx.engine, args) : addressedInstance(ctx.engine, args).gameObject();
  std::vector<float> p = args.numbers("position", 3);
  // Physics picks the new place up at its next step, without sweeping.
  o.setPosition({p[0], p[1], p[2]});
  return okAnswer();
}

Json active(DriverContext& ctx, const CommandArgs& args) {
  GameObject& o = addressedObject(ctx.engine, args);
  o.setActive(args.flag("value"));
  return okAnswer();
}

}  // namespace

void addObjectCommands(CommandTable& table) {
  table["object"] = {{"path"}, object};
  table["find"] = {{"tag", "type", "name", "text"}, find};
  table["tree"] = {{}, tree};
  table["move"] = {{"path", "type", "index", "position"}, move, Effect::Acts};
  table["active"] = {{"path", "value"}, active, Effect::Acts};
}

}  // namespace fl::app
