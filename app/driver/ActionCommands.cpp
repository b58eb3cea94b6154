// Things that act at once, between frames, as a touch or a collision would:
// operations by name, button presses and trigger events.
#include "app/driver/Addressing.h"
#include "app/driver/Command.h"
#include "platform/engine/PhysicsSystem.h"
#include "platform/engine/Widgets.h"

namespace fl::app {

namespace {

// Mirrors the readers an operation's arguments go through, so a bad
// argument is refused before the operation runs and whatever it throws
// afterwards is the operation's own failure.
void checkArgument(const std::string& kind, const Value& v, Engine& engine) {
  if (kind == "int") (void)v.asInt();
  else if (kind == "float") (void)v.asFloat();
  else if (kind == "bool") (void)v.asBool();
  else if (kind == "string") (void)v.asString();
  else if (kind == "object") {
    if (v.isString()) {
      if (!engine.findByPath(v.asString())) throw BadValue("no object at path \"" + v.asString() + "\"");
    } else {
      (void)v.asObject();
    }
  }
}

std::vector<Value> operationArguments(Engine& engine, const ClassInfo& cls, const OpInfo& op, const CommandArgs& args) {
  const Json* given = args.find("args");
  if (given && !given->is_array()) args.refuse("args", "an array");
  const size_t n = given ? given->size() : 0;
  const std::string label = cls.name + "." + op.signature();
  if (n != op.params.size())
    throw CommandError("call: " + label + " takes " + std::to_string(op.params.size()) + " argument(s), got " +
                       std::to_string(n));
  auto convert = [&](bool readFloatWords) {
    std::vector<Value> out;
    for (size_t i = 0; i < n; ++i) {
      try {
        out.push_back(jsonToValue((*given)[i], readFloatWords));
        checkArgument(op.params[i], out.back(), engine);
      } catch (const BadValue& e) {
        throw BadValue("argument " + std::to_string(i + 1) + ": " + e.what());
      }
    }
    return out;
  };
  try {
    return convert(false);
  } catch (const BadValue& asWritten) {
    if (given && hasFloatWord(*given)) {
      try {
        return convert(true);
      } catch (const BadValue&) {
      }
    }
    throw CommandError("call: " + label + ": " + asWritten.what());
  }
}

Json call(DriverContext& ctx, const CommandArgs& args) {
  Engine& e = ctx.engine;
  const ClassInfo& cls = classNamed(args.text("type"));
  const std::string name = args.text("op");
  const OpInfo* op = cls.findOp(name);
  if (!op) throw CommandError("call: " + cls.name + " has no operation named \"" + name + "\"");
  const std::optional<int> index = args.index();
  // Class-level operations run without an instance when the class has none.
  Component* target = nullptr;
  if (!op->classLevel || index || !e.instancesOf(cls).empty()) target = &instanceOf(e, cls, index);
  const std::vector<Value> values = operationArguments(e, cls, *op, args);
  // The scene switched in the last frame and has not started: the call
  // waits for its start-up, as a press does, and answers that it waits.
  if (target && e.startsOwed()) {
    e.runOrHold([&e, name, values, ref = Ref<Component>(target)] {
      if (Component* c = ref.get()) e.runOperation(*c, name, values);
    });
    Json a = okAnswer();
    a["held"] = true;
    return a;
  }

  std::string failure;
  try {
    Value returned = target ? e.callOperation(*target, name, values) : op->invoke(nullptr, values, e);
    Json a = okAnswer();
    if (!returned.isNull()) a["returned"] = valueToJson(returned);
    return a;
  } catch (const std::exception& ex) {
    failure = ex.what();
  } catch (...) {
    failure = "unknown error";
  }
  // The failure model: one error line, and the step ends where it failed.
  if (target) e.reportError(target, name, failure);
  else e.reportError(nullptr, cls.name + "." + name, failure);
  Json a = okAnswer();
  a["threw"] = e.log().since(e.log().next() - 1).front().text;
  return a;
}

Json press(DriverContext& ctx, const CommandArgs& args) {
  GameObject& o = addressedObject(ctx.engine, args);
  const std::string where = "press: the object at \"" + o.path() + "\"";
  if (!o.activeInHierarchy()) throw CommandError(where + " is not active in the hierarchy");
  Button* button = o.getComponent<Button>();
  if (!button) throw CommandError(where + " has no Button");
  if (!button->enabled()) throw CommandError(where + " has its Button disabled");
  if (!button->interactable) throw CommandError(where + " has its Button's press handling off (not interactable)");
  const bool held = ctx.engine.startsOwed();
  button->press();
  Json a = okAnswer();
  if (held) a["held"] = true;
  return a;
}

Json trigger(DriverContext& ctx, const CommandArgs& args) {
  Engine& e = ctx.engine;
  GameObject& receiver = addressedInstance(e, args).gameObject();
  const std::string event = args.text("event");
  if (event != "enter" && event != "exit") args.refuse("event", "\"enter\" or \"exit\"");
  const std::string tag = args.text("tag", "Player");
  if (tag.empty()) args.refuse("tag", "a tag name");
  if (!receiver.activeInHierarchy())
    throw CommandError("trigger: the object at \"" + receiver.path() + "\" is not active in the hierarchy");

  GameObject* other = nullptr;
  for (GameObject* o : e.findAllWithTag(tag))
    if (o != &receiver) {
      other = o;
      break;
    }
  // Without a live object of that tag, a bare one stands in for the event
  // and goes at the end of the next frame.
  GameObject* probe = nullptr;
  if (!other) {
    probe = &e.createObject("TriggerProbe", nullptr, false);
    probe->setTag(tag);
    probe->setPosition(receiver.position());
    probe->setActive(true);
    other = probe;
  }
  e.physics().deliverTrigger(receiver, *other, event == "enter");
  if (probe) e.destroy(*probe);
  return okAnswer();
}

}  // namespace

void addActionCommands(CommandTable& table) {
  table["call"] = {{"type", "op", "args", "index"}, call, Effect::Acts};
  table["press"] = {{"path"}, press, Effect::Acts};
  table["trigger"] = {{"type", "index", "event", "tag"}, trigger, Effect::Acts};
}

}  // namespace fl::app
