// Reading and writing a behaviour's serialized fields by name. A write that
// is refused changes nothing: every field kind converts the whole value
// before it assigns.
#include "app/driver/Addressing.h"
#include "app/driver/Command.h"
#include "platform/engine/SceneBuilder.h"

namespace fl::app {

namespace {

struct AddressedField {
  const ClassInfo& cls;
  const FieldInfo& field;
  Component* owner;  // null for a class-wide field of a class with no live instance
  std::string label() const { return cls.name + "." + field.name; }
};

// Class-wide fields need no instance: with "index" omitted they are reached
// through the first live instance, or without one when there is none.
AddressedField addressedField(Engine& engine, const CommandArgs& args) {
  const ClassInfo& cls = classNamed(args.text("type"));
  const std::string name = args.text("field");
  const FieldInfo* field = cls.findField(name);
  if (!field) throw CommandError(cls.name + " has no field named \"" + name + "\"");
  std::optional<int> index = args.index();
  Component* owner = nullptr;
  if (!field->classWide || index || !engine.instancesOf(cls).empty()) owner = &instanceOf(engine, cls, index);
  return {cls, *field, owner};
}

Json get(DriverContext& ctx, const CommandArgs& args) {
  Json a = okAnswer();
  a["value"] = fieldJson(ctx.engine, args);
  return a;
}

Json set(DriverContext& ctx, const CommandArgs& args) {
  AddressedField f = addressedField(ctx.engine, args);
  if (!f.field.set) throw CommandError("set: " + f.label() + " cannot be written");
  const Json& given = args.required("value");
  const LiveContext scene(ctx.engine);
  auto assign = [&](bool readFloatWords) { f.field.set(f.owner, jsonToValue(given, readFloatWords), scene); };
  try {
    assign(false);
  } catch (const std::exception& asWritten) {
    // "NaN" is a string to a string field and a number to a float field.
    bool assigned = false;
    if (hasFloatWord(given)) {
      try {
        assign(true);
        assigned = true;
      } catch (const std::exception&) {
      }
    }
    if (!assigned) throw CommandError("set: " + f.label() + ": " + asWritten.what());
  }
  return okAnswer();
}

}  // namespace

Json fieldJson(Engine& engine, const CommandArgs& args) {
  AddressedField f = addressedField(engine, args);
  if (!f.field.get) throw CommandError(f.label() + " cannot be read");
  return valueToJson(f.field.get(f.owner));
}

void addFieldCommands(CommandTable& table) {
  table["get"] = {{"type", "field", "index"}, get};
  table["set"] = {{"type", "field", "value", "index"}, set, Effect::Acts};
}

}  // namespace fl::app
