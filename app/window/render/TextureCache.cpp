/*
 * Makes textures for surfaces and icons the first time a name is asked for and keeps them until
 * the cache is destroyed. Each lookup that misses has the art drawn into a Pixmap, uploads it and
 * stores the handle. The cache deletes the textures itself, so callers only borrow them, and a
 * context must be current when it is destroyed.
 */
#include "app/window/render/TextureCache.h"

#include "app/window/art/SurfaceArt.h"

namespace fl::window {

// The caller owns the texture returned, which is also left bound to GL_TEXTURE_2D.
GLuint uploadTexture(const Pixmap& p, bool mipmaps, bool repeat) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // One mipmap level a sample, not a blend of two: half the texture reads
  // of a software renderer, and no difference a player sees.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  // Must follow the upload of level 0, from which the smaller levels are computed.
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  return t;
}

TextureCache::~TextureCache() {
  for (auto& [_, t] : surfaces_) glDeleteTextures(1, &t);
  for (auto& [_, t] : icons_) glDeleteTextures(1, &t);
  if (white_) glDeleteTextures(1, &white_);
}

// Made on first use; plain white leaves a colour multiplied by it unchanged.
GLuint TextureCache::white() {
  if (!white_) {
    Pixmap p(2, 2);
    for (auto& b : p.rgba) b = 255;
    white_ = uploadTexture(p, false, true);
  }
  return white_;
}

GLuint TextureCache::surface(std::string_view name) {
  if (name.empty()) return white();
  if (auto it = surfaces_.find(name); it != surfaces_.end()) return it->second;
  const GLuint t = uploadTexture(makeSurface(name), true, true);
  surfaces_.emplace(std::string(name), t);
  return t;
}

GLuint TextureCache::icon(IconKind kind, std::string_view name) {
  if (auto it = icons_.find(name); it != icons_.end()) return it->second;
  // Clamped, unlike surfaces, so filtering does not bleed one edge of the picture into the
  // opposite one.
  const GLuint t = uploadTexture(makeIcon(kind, name), true, false);
  icons_.emplace(std::string(name), t);
  return t;
}

}  // namespace fl::window
