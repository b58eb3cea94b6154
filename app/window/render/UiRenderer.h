// The UI pass: widgets, the minimap's blips, ad overlays, the red flash of
// a hit and the busy indicator, in screen pixels from the bottom-left
// corner. Shapes (panels, buttons, bars) are drawn by the shader from a
// signed distance, so corners stay round at any size; fills (horizontal,
// vertical, radial) are cut in the shader too.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/window/AdOverlay.h"
#include "app/window/render/CornerQuad.h"
#include "app/window/render/MapPlan.h"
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
  void shape(const Rect& r, const SpriteStyle& s, FillMethod fill = FillMethod::None, float amount = 1);
  void picture(const Rect& r, GLuint texture, Color tint, FillMethod fill = FillMethod::None, float amount = 1);
  void label(const Rect& r, const std::string& text, float size, TextAlign align, Color tint);
  void drawMap(const UiItem& it);
  void setRect(const Rect& r);
  void setFill(FillMethod fill, float amount);

  TextureCache& textures_;
  TextCache& texts_;
  ShaderProgram program_;
  CornerQuad quad_;
  Vec2 screen_{};
  float pixelScale_ = 1;
  struct {
    GLint proj, rect, mode, tex, tint, top, bottom, border, radius, borderWidth, fillMethod, fill, arc, pixelScale,
        uvOrigin, uvAxes;
  } u_{};
  MapPlan plan_;
  GLuint planTexture_ = 0;
  Vec2 planSize_{};
};

}  // namespace fl::window
