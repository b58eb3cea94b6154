/*
 * Turns the names in a driver command into live classes, components and objects, or throws a
 * CommandError. A command that names an instance goes through the class lookup first, then picks
 * by index from the instances alive at that moment.
 */
#include "app/driver/Addressing.h"

#include <string>

namespace fl::app {

const ClassInfo& classNamed(std::string_view name) {
  if (const ClassInfo* cls = ClassRegistry::instance().find(name)) return *cls;
  std::string sharing;
  // Runs only after the lookup failed, to tell a short name shared by several classes from an
  // unknown one.
  for (const auto& c : ClassRegistry::instance().all())
    if (c->shortName == name) sharing += (sharing.empty() ? "" : ", ") + c->name;
  if (!sharing.empty())
    throw CommandError("class name \"" + std::string(name) + "\" is ambiguous: give one of " + sharing);
  throw CommandError("unknown class \"" + std::string(name) + "\"");
}

Component& instanceOf(Engine& engine, const ClassInfo& cls, std::optional<int> index) {
  std::vector<Component*> live = engine.instancesOf(cls);
  // A negative index would wrap to a huge value, so the single bound check below refuses it as
  // well.
  const size_t i = static_cast<size_t>(index.value_or(0));
  if (i >= live.size())
    throw CommandError("no " + cls.name + " at index " + std::to_string(i) + ": " + std::to_string(live.size()) +
                       " live instance(s)");
  return *live[i];
}

Component& addressedInstance(Engine& engine, const CommandArgs& args) {
  return instanceOf(engine, classNamed(args.text("type")), args.index());
}

GameObject& addressedObject(Engine& engine, const CommandArgs& args) {
  const std::string path = args.text("path");
  GameObject* o = engine.findByPath(path);
  if (!o) throw CommandError("no object at path \"" + path + "\"");
  return *o;
}

}  // namespace fl::app
