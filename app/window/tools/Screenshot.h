// Reading the window's picture back and writing it as a PNG.
#pragma once

#include <filesystem>
#include <string>

#include "app/window/art/Pixmap.h"

namespace fl::window {

// The current read framebuffer's area (device pixels), rows from the top,
// fully opaque.
Pixmap readFramebuffer(int x, int y, int width, int height);

// False, with the reason, when the file cannot be written.
bool writePng(const Pixmap& p, const std::filesystem::path& file, std::string& reason);

}  // namespace fl::window
