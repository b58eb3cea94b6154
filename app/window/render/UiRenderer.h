// The UI pass: widgets, the minimap's blips, ad overlays, the red flash of
// a hit and the busy indicator, in screen pixels from the bottom-left
// corner. Shapes (panels, buttons, bars) are drawn by the shader from a
// signed distance, so corners stay round at any size; fills (horizontal,
// vertical, radial) are cut in the shader too. Each kind of draw has a
// program of its own, built on first use.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/window/AdOverlay.h"
#include "app/window/render/CornerQuad.h"
#include "app/window/render/MapPlan.h"
#include "app/window/render/Mat4.h"
#include "app/window/render/ShaderProgram.h"
#include "app/window/render/TextCache.h"
#include "app/window/render/TextureCache.h"
#include "app/window/render/UiScene.h"
#include "platform/engine/Services.h"

namespace fl::window {

class UiRenderer {
 public:
  UiRenderer(GlFlavour flavour, TextureCache& textures, TextCache& texts);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // screen: the logical screen; pixelScale: device pixels per screen pixel.
  void begin(Vec2 screen, float pixelScale);
  void draw(const std::vector<UiItem>& items);
  void drawAds(const std::vector<AdPanel>& panels, double now);
  void drawSpinner(IndicatorStyle style, double now);
  // The whole screen tinted towards its edges (the player is hit); tint.a 0: nothing.
  void drawVignette(Color tint);
  // A small strip along the bottom edge with one line of text, over everything.
  void drawNotice(const std::string& text);
  void end();
  // The level's plan under the minimap, drawn again only when it changes.
  void showPlan(const std::vector<Footprint>& footprints);

 private:
  using Rect = std::array<float, 4>;
  // What a draw paints, and how its fill cuts it away.
  enum class Paint : int { Picture, Flat, Rounded, Plan, Vignette, Arc };
  enum class Cut : int { None, Linear, Radial };
  static Cut cutOf(FillMethod f);
  static constexpr size_t kPaints = 6, kCuts = 3;
  struct Uniforms {
    GLint proj, rect, tex, tint, top, bottom, border, radius, borderWidth, cutAxis, fill, arc, pixelScale, uvOrigin,
        uvAxes;
  };
  struct Variant {
    Variant(GlFlavour flavour, Paint paint, Cut cut);
    ShaderProgram program;
    Uniforms u{};
    uint64_t frame = 0;  // the last frame its per-frame uniforms were set
  };
  // Binds the program for the paint and cut and sets the rectangle and fill.
  const Uniforms& use(Paint paint, const Rect& r, FillMethod fill = FillMethod::None, float amount = 1);
  void shape(const Rect& r, const SpriteStyle& s, FillMethod fill = FillMethod::None, float amount = 1);
  void picture(const Rect& r, GLuint texture, Color tint, FillMethod fill = FillMethod::None, float amount = 1);
  void label(const Rect& r, const std::string& text, float size, TextAlign align, Color tint);
  void drawMap(const UiItem& it);

  GlFlavour flavour_;
  TextureCache& textures_;
  TextCache& texts_;
  std::array<std::unique_ptr<Variant>, kPaints * kCuts> variants_;
  const Variant* current_ = nullptr;
  uint64_t frame_ = 0;
  CornerQuad quad_;
  Vec2 screen_{};
  float pixelScale_ = 1;
  Mat4 proj_;
  MapPlan plan_;
  GLuint planTexture_ = 0;
  Vec2 planSize_{};
};

}  // namespace fl::window
