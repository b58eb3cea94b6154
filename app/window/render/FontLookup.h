// The file of the game's typeface, DejaVu Sans (bold where there is one),
// asked of the system's font configuration so that any install finds it
// wherever the system keeps its fonts.
#pragma once

#include <optional>
#include <string>

namespace fl::window {

// The font file; nullopt, with the reason, when the system has no DejaVu
// Sans (another family's metrics would overflow the game's text boxes).
std::optional<std::string> findGameFont(std::string& reason);

}  // namespace fl::window
