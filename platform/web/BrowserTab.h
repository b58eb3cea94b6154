// Opening an address from the page: a new browser tab, cut off from the game
// (noopener), so the other page cannot script this one.
#pragma once

#include <string>

namespace fl::web {

// False when the browser refused (a pop-up blocker outside a tap).
bool openTab(const std::string& url);

}  // namespace fl::web
