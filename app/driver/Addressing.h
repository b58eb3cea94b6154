// How driver commands name things: classes by full or short name, live
// instances by index in scene order (surviving objects first), objects by
// path. Each lookup refuses with a CommandError that says what exists.
#pragma once

#include <optional>
#include <string_view>

#include "app/driver/Command.h"

namespace fl::app {

const ClassInfo& classNamed(std::string_view name);
// The instance at index (default 0); refused when there is none.
Component& instanceOf(Engine& engine, const ClassInfo& cls, std::optional<int> index);
// The instance named by the "type" and "index" arguments.
Component& addressedInstance(Engine& engine, const CommandArgs& args);
// The object at the "path" argument; refused when the path names nothing.
GameObject& addressedObject(Engine& engine, const CommandArgs& args);
// The value of the field named by "type", "field" and "index", as the wire
// carries it.
Json fieldJson(Engine& engine, const CommandArgs& args);

}  // namespace fl::app
