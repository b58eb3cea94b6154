#pragma once
// The store reports through a callback so that it needs nothing from the
// engine; the engine passes one that writes to its debug log.
#include <functional>
#include <string_view>

namespace fl::store {

enum class LogLevel { Info, Warning, Error };
using LogFn = std::function<void(LogLevel, std::string_view)>;

}  // namespace fl::store
