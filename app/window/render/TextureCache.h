// OpenGL textures of the art made in code, made on first use by name and
// kept for the window's life (the set of names a game uses is small).
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "app/window/art/Pixmap.h"
#include "app/window/art/SpriteArt.h"
#include "app/window/render/Gl.h"

namespace fl::window {

GLuint uploadTexture(const Pixmap& p, bool mipmaps, bool repeat);

class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  GLuint surface(std::string_view name);  // 3-D surface; empty name: white
  GLuint icon(IconKind kind, std::string_view name);
  GLuint white();

 private:
  std::map<std::string, GLuint, std::less<>> surfaces_, icons_;
  GLuint white_ = 0;
};

}  // namespace fl::window
