/*
 * Renders texts through SDL_ttf into OpenGL textures and keeps them by text, size, alignment and
 * wrap width. get() answers from the cache or breaks the lines, renders them, uploads the pixels
 * and stores the result. endFrame() advances the frame counter that dates each entry and sweeps
 * out the old ones. The cache owns the textures it hands out, so callers should ask again each
 * frame instead of keeping one.
 */
#include "app/window/render/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "app/window/render/FontLookup.h"
#include "app/window/render/LineBreak.h"

namespace fl::window {

namespace {

int wrappedAlign(TextAlign a) {
  switch (a) {
    case TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    case TextAlign::Center: break;
  }
  return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

TextCache::TextCache() {
  if (TTF_Init() != 0) {
    problem_ = std::string("SDL_ttf does not start: ") + TTF_GetError();
    return;
  }
  ttfStarted_ = true;
  if (auto file = findGameFont(problem_)) fontPath_ = *file;
}

TextCache::~TextCache() {
  for (auto& [_, e] : entries_)
    if (e.tex.texture) glDeleteTextures(1, &e.tex.texture);
  // Fonts must be closed before TTF_Quit() shuts the library down.
  for (auto& [_, f] : fonts_) TTF_CloseFont(f);
  if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextCache::font(int pixelSize) {
  if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(fontPath_.c_str(), pixelSize);
  fonts_[pixelSize] = f;  // a null is remembered too: no retry every frame
  return f;
}

TextTexture TextCache::get(const std::string& text, int pixelSize, TextAlign align, int wrapWidth) {
  if (!ready() || text.empty()) return {};
  // Clamped before the key is made, so sizes of 400 and 1000 share one entry.
  pixelSize = std::clamp(pixelSize, 4, 400);
  wrapWidth = std::max(wrapWidth, 0);
  auto key = std::make_tuple(text, pixelSize, static_cast<int>(align), wrapWidth);
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.tex;
  }
  // Stored before rendering, so a failure stays cached as a null texture and is not tried again
  // until the entry is swept out.
  Entry& e = entries_[key];
  e.lastUsed = frame_;
  TTF_Font* f = font(pixelSize);
  if (!f) return {};
  TTF_SetFontWrappedAlign(f, wrappedAlign(align));
  // Our own breaks, then wrap length 0 (lines break only at '\n'): a text
  // that fits renders exactly as written.
  const auto measure = [f](std::string_view piece) {
    // SDL_ttf needs a terminated string, which a view into a longer text is not.
    const std::string terminated(piece);
    int w = 0;
    return TTF_SizeUTF8(f, terminated.c_str(), &w, nullptr) == 0 ? w : 0;
  };
  const std::vector<std::string> lines = breakLines(text, wrapWidth, measure);
  // Relies on breakLines() returning at least one line.
  std::string wrapped = lines.front();
  for (size_t i = 1; i < lines.size(); ++i) wrapped += '\n' + lines[i];
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, wrapped.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (!s) return {};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) return {};
  glGenTextures(1, &e.tex.texture);
  glBindTexture(GL_TEXTURE_2D, e.tex.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Surface rows may be padded; the pitch is in bytes and the row length in pixels of four bytes.
  // It is set back to 0 below so that later uploads are not skewed.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  e.tex.width = rgba->w;
  e.tex.height = rgba->h;
  SDL_FreeSurface(rgba);
  return e.tex;
}

void TextCache::endFrame(uint64_t keepFrames) {
  ++frame_;
  // Sweeps on every 60th call only. With keepFrames 300, an entry last used at frame 10 survives
  // the sweep at 300 and goes at 360.
  if (frame_ % 60 != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > keepFrames) {
      if (it->second.tex.texture) glDeleteTextures(1, &it->second.tex.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace fl::window
