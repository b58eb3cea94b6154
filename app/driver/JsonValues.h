// How engine values travel on the driver's wire. JSON cannot carry NaN or
// the infinities, so those travel as the strings "NaN", "Infinity" and
// "-Infinity". Game floats are 32-bit: they are written as the shortest
// decimal that reads back as the same float (0.1, not 0.10000000149011612).
#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/Value.h"

namespace fl::app {

using Json = nlohmann::ordered_json;

// A double the engine keeps, such as a clock. NaN and infinities as words.
Json numberJson(double d);
// A 32-bit float of the game.
Json floatJson(float f);

// NaN, Infinity or -Infinity for those words; nullopt for anything else.
std::optional<double> floatWord(std::string_view word);
// Whether a float word appears anywhere in the value.
bool hasFloatWord(const Json& j);

// An engine value for the wire: object and component references as object
// states (null when unset or gone), scene links by their id.
Json valueToJson(const Value& v);

// A wire value for the engine. The scene-file forms {"ref": id},
// {"template": name} and {"material": name} become links, resolved against
// the loaded scene when a field is set. With readFloatWords, the float words
// become numbers. Throws BadValue for a number out of range or nesting past
// 32 levels.
Value jsonToValue(const Json& j, bool readFloatWords);

}  // namespace fl::app
