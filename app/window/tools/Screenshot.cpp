/*
 * Copies pixels from OpenGL into a Pixmap and encodes a Pixmap as a PNG file, creating missing
 * parent folders.
 */
#include "app/window/tools/Screenshot.h"

#include "app/window/render/Gl.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace fl::window {

Pixmap readFramebuffer(int x, int y, int width, int height) {
  Pixmap p(width, height);
  // RGBA rows are whole multiples of 4 bytes, so none is padded; at 8, a 3-pixel row would take 16
  // bytes, not 12, and overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
  p.flipRows();
  for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
  return p;
}

bool writePng(const Pixmap& p, const std::filesystem::path& file, std::string& reason) {
  if (p.width <= 0 || p.height <= 0) {
    reason = "nothing to write";
    return false;
  }
  // A folder error is not reported here: the write below then fails and sets the reason.
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (!stbi_write_png(file.c_str(), p.width, p.height, 4, p.rgba.data(), p.width * 4)) {
    reason = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace fl::window
