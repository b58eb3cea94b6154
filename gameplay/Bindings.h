// Runs operation bindings that a scene gives a behaviour (written as a
// button's: target, type, op, optional arg), one by one and each guarded as a
// button press is: a binding that fails ends only itself, with one error line.
#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Widgets.h"

namespace bindings {

void run(const fl::Component& caller, const std::vector<fl::ButtonBinding>& list, std::string_view callback);

}  // namespace bindings
