// Texts as OpenGL textures, rendered white by SDL_ttf in DejaVu Sans and
// tinted when drawn, wrapped at spaces to a width, cached by (text, pixel
// size, alignment, width). Entries
// unused for a while are dropped, so a ticking clock does not pile up
// textures.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "app/window/render/Gl.h"
#include "platform/engine/Widgets.h"

typedef struct _TTF_Font TTF_Font;

namespace fl::window {

struct TextTexture {
  GLuint texture = 0;
  int width = 0, height = 0;  // pixels
};

class TextCache {
 public:
  // Opens the font; without one, texts are not drawn (one log line says why).
  TextCache();
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  bool ready() const { return !fontPath_.empty(); }
  const std::string& problem() const { return problem_; }
  // Null texture for an empty text or a failed render. Lines longer than
  // wrapWidth (pixels; <= 0: no limit) break at spaces, each line aligned
  // on its own.
  TextTexture get(const std::string& text, int pixelSize, TextAlign align, int wrapWidth);
  // Drops entries not used for `keepFrames` calls of endFrame.
  void endFrame(uint64_t keepFrames = 300);
  size_t size() const { return entries_.size(); }

 private:
  TTF_Font* font(int pixelSize);
  struct Entry {
    TextTexture tex;
    uint64_t lastUsed = 0;
  };
  std::string fontPath_, problem_;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::tuple<std::string, int, int, int>, Entry> entries_;
  uint64_t frame_ = 0;
  bool ttfStarted_ = false;
};

}  // namespace fl::window
