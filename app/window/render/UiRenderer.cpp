/*
 * Draws the interface as flat rectangles, picking a shader program by what is painted and how its
 * fill cuts it. The public draw calls belong between begin, which sets the projection, the
 * blending and the shared quad, and end. They break widgets down into shape, picture and label,
 * which go through use: it binds the program and hands back the uniform locations for the
 * remaining values. There is no depth test, so a later draw covers an earlier one. showPlan stands
 * apart from this and leaves behind the texture that drawMap lays under the marks.
 */
#include "app/window/render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/window/render/Mat4.h"

namespace fl::window {

namespace {

// The quad's corners run from 0 to 1 and are stretched over the rectangle here, so one vertex
// buffer serves every size. vLocal comes out in the same units as uRect; the fragment shader
// multiplies by uPixelScale, through aa, to get edges one device pixel soft.
constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aCorner;
uniform mat4 uProj;
uniform vec4 uRect;  // left, bottom, width, height
out vec2 vUv;        // v = 0 at the top, as pictures are stored
out vec2 vLocal;     // pixels from the centre
void main() {
  vec2 p = uRect.xy + aCorner * uRect.zw;
  vUv = vec2(aCorner.x, 1.0 - aCorner.y);
  vLocal = (aCorner - 0.5) * uRect.zw;
  gl_Position = uProj * vec4(p, 0.0, 1.0);
}
)";

// One source, built once for each paint and cut (see Variant): a software
// renderer runs every branch of a shader for every pixel, so a program
// that chose between them at run time would pay for all of them.
constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec2 vLocal;
uniform vec2 uUvOrigin;  // the plan: its picture's place at the middle
uniform vec4 uUvAxes;    // and its change a pixel right (xy) and up (zw)
uniform sampler2D uTex;
uniform vec4 uTint;
uniform vec4 uTop;
uniform vec4 uBottom;
uniform vec4 uBorder;
uniform vec4 uRect;
uniform float uRadius;
uniform float uBorderWidth;
uniform vec3 uCutAxis;  // a linear cut keeps dot(vec3(uv, 1), axis) <= uFill
uniform float uFill;
uniform vec2 uArc;  // start angle, length (radians)
uniform float uPixelScale;
out vec4 oColor;
const float PI = 3.14159265;
float roundedBox(vec2 p, vec2 hs, float r) {
  vec2 q = abs(p) - hs + vec2(r);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
#if CUT == 1
  if (dot(vec3(vUv, 1.0), uCutAxis) > uFill) discard;
#elif CUT == 2
  float cut = atan(vLocal.x, vLocal.y);  // 0 at the top, clockwise
  if (cut < 0.0) cut += 2.0 * PI;
  if (cut > uFill * 2.0 * PI) discard;
#endif
  vec2 hs = uRect.zw * 0.5;
  float aa = 1.0 / max(uPixelScale, 0.01);
#if PAINT == 0
  oColor = texture(uTex, vUv) * uTint;
#elif PAINT == 1
  oColor = mix(uTop, uBottom, vUv.y);  // square and borderless (backgrounds): no distance needed
#elif PAINT == 2
  float d = roundedBox(vLocal, hs, min(uRadius, min(hs.x, hs.y)));
  vec4 c = mix(uTop, uBottom, vUv.y);
  if (uBorderWidth > 0.0) c = mix(c, uBorder, clamp((d + uBorderWidth) / aa + 0.5, 0.0, 1.0));
  c.a *= clamp(0.5 - d / aa, 0.0, 1.0);
  oColor = c;
#elif PAINT == 3
  vec2 uv = uUvOrigin + vLocal.x * uUvAxes.xy + vLocal.y * uUvAxes.zw;
  if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0) discard;
  float d = roundedBox(vLocal, hs, min(uRadius, min(hs.x, hs.y)));
  oColor = texture(uTex, uv) * uTint;
  oColor.a *= clamp(0.5 - d / aa, 0.0, 1.0);
#elif PAINT == 4
  // Clear in the middle, the tint towards the edges and corners.
  float edge = length(vLocal / hs);
  oColor = vec4(uTint.rgb, uTint.a * smoothstep(0.3, 1.25, edge));
#else
  float rad = length(vLocal);
  float outer = min(hs.x, hs.y);
  float ring = abs(rad - outer * 0.78) - outer * 0.16;
  float a = atan(vLocal.x, vLocal.y);
  float t = mod(a - uArc.x, 2.0 * PI);
  float on = t < uArc.y ? 1.0 : 0.0;
  oColor = vec4(uTint.rgb, uTint.a * on * clamp(0.5 - ring / aa, 0.0, 1.0) * (0.35 + 0.65 * t / uArc.y));
#endif
  if (oColor.a <= 0.0) discard;
}
)";

// OpenGL sends a uniform to the program in use, so use must have run before this with a location
// of that same program.
void setColor(GLint loc, Color c) { glUniform4f(loc, c.r, c.g, c.b, c.a); }

}  // namespace

UiRenderer::UiRenderer(GlFlavour flavour, TextureCache& textures, TextCache& texts)
    : flavour_(flavour), textures_(textures), texts_(texts) {
  // Two triangles over the unit square, six corners in all, which is the count the glDrawArrays
  // calls below pass.
  quad_ = makeCornerQuad({0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1});
  glBindVertexArray(0);
}

// Deletes OpenGL objects, so the context they were made in must still be current.
UiRenderer::~UiRenderer() {
  if (planTexture_) glDeleteTextures(1, &planTexture_);
  deleteCornerQuad(quad_);
}

// The key of the footprints tells whether the plan changed, so calling this often with the same
// level costs a key and no upload. An empty plan leaves planTexture_ at 0, which makes drawMap
// skip the plan and makes the next call build again whatever the key. The picture's pixels are
// dropped after the upload; the size is read from the plan's own width and height, which stay.
void UiRenderer::showPlan(const std::vector<Footprint>& footprints) {
  if (planTexture_ && footprintKey(footprints) == plan_.key) return;
  plan_ = planOf(footprints);
  if (planTexture_) glDeleteTextures(1, &planTexture_);
  planTexture_ = plan_.empty() ? 0 : uploadTexture(plan_.picture, false, false);
  plan_.picture = Pixmap();  // on the card now
  planSize_ = planTexture_ ? Vec2{static_cast<float>(plan_.pictureWidth), static_cast<float>(plan_.pictureHeight)} : Vec2{};
}

// Raising frame_ makes the per-frame uniforms of all programs stale, and use renews them as each
// is first needed. Since frame_ is at least 1 from here on, a new Variant with frame 0 counts as
// stale too. current_ is cleared because other passes may have bound programs of their own since
// the last frame.
void UiRenderer::begin(Vec2 screen, float pixelScale) {
  screen_ = screen;
  pixelScale_ = pixelScale;
  proj_ = Mat4::ortho(screen.x, screen.y);
  ++frame_;
  current_ = nullptr;
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Colour is mixed by the source's alpha, but alpha itself adds up: drawing 0.5 over an opaque
  // pixel gives 0.5 + 1 * 0.5 = 1, so an opaque target stays opaque under half-clear panels.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(quad_.vao);
}

// Blending goes off again, while depth test and face culling stay off as begin left them; a pass
// that needs those must turn them on itself.
void UiRenderer::end() {
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

// The enum values become the numbers that the shader's #if lines compare with, so the order of
// Paint and Cut must match the branches in kUiFragment.
UiRenderer::Variant::Variant(GlFlavour flavour, Paint paint, Cut cut) {
  const std::string defines = "#define PAINT " + std::to_string(static_cast<int>(paint)) + "\n#define CUT " +
                              std::to_string(static_cast<int>(cut)) + "\n";
  program = ShaderProgram(flavour, kUiVertex, defines + kUiFragment);
  const auto at = [this](const char* name) { return program.uniform(name); };
  // Filled by position: the names must follow the order of the fields in Uniforms. All of them are
  // GLint, so a swapped pair would still compile and send values to the wrong place.
  u = {at("uProj"), at("uRect"),   at("uTex"),    at("uTint"),       at("uTop"),
       at("uBottom"), at("uBorder"), at("uRadius"), at("uBorderWidth"), at("uCutAxis"),
       at("uFill"), at("uArc"),    at("uPixelScale"), at("uUvOrigin"), at("uUvAxes")};
}

// Horizontal and vertical share one program, since they differ just in the axis that use sets.
UiRenderer::Cut UiRenderer::cutOf(FillMethod f) {
  switch (f) {
    case FillMethod::Horizontal:
    case FillMethod::Vertical: return Cut::Linear;
    case FillMethod::Radial: return Cut::Radial;
    case FillMethod::None: break;
  }
  return Cut::None;
}

// Programs sit in a table of paints by cuts: Rounded (2) with Radial (2) is slot 2 * 3 + 2 = 8,
// and the last slot is 5 * 3 + 2 = 17. A slot is compiled when first asked for, so the first draw
// of a new pair takes longer. The reference returned stays good, as slots are never emptied, but
// its locations suit the bound program until the next call.
const UiRenderer::Uniforms& UiRenderer::use(Paint paint, const Rect& r, FillMethod fill, float amount) {
  const Cut cut = cutOf(fill);
  auto& slot = variants_[static_cast<size_t>(paint) * kCuts + static_cast<size_t>(cut)];
  if (!slot) slot = std::make_unique<Variant>(flavour_, paint, cut);
  Variant& v = *slot;
  if (current_ != &v) {
    v.program.use();
    current_ = &v;
  }
  // Uniform values stay with their program between draws, so the ones that hold for the whole
  // frame are sent once a frame for each program in use.
  if (v.frame != frame_) {
    v.frame = frame_;
    glUniformMatrix4fv(v.u.proj, 1, GL_FALSE, proj_.m.data());
    glUniform1i(v.u.tex, 0);
    glUniform1f(v.u.pixelScale, pixelScale_);
  }
  // The shader wants a corner and a size: {10, 20, 110, 60} goes out as 10, 20, 100, 40.
  glUniform4f(v.u.rect, r[0], r[1], r[2] - r[0], r[3] - r[1]);
  if (cut != Cut::None) glUniform1f(v.u.fill, amount);
  // Horizontal keeps u <= fill; vertical keeps 1 - v <= fill.
  if (fill == FillMethod::Horizontal) glUniform3f(v.u.cutAxis, 1, 0, 0);
  // The dot product becomes 1 - v, and v is 0 at the top: an amount of 0.25 keeps v from 0.75 down
  // to the bottom, so the bar fills upwards.
  if (fill == FillMethod::Vertical) glUniform3f(v.u.cutAxis, 0, -1, 1);
  return v.u;
}

// Without a radius or a border the cheaper Flat program does, as it computes no distance to the
// edge. The three values under the second test exist for Rounded alone.
void UiRenderer::shape(const Rect& r, const SpriteStyle& s, FillMethod fill, float amount) {
  const bool rounded = s.radius > 0 || s.borderWidth > 0;
  const Uniforms& u = use(rounded ? Paint::Rounded : Paint::Flat, r, fill, amount);
  setColor(u.top, s.top);
  setColor(u.bottom, s.bottom);
  if (rounded) {
    setColor(u.border, s.border);
    glUniform1f(u.radius, s.radius);
    glUniform1f(u.borderWidth, s.borderWidth);
  }
  glDrawArrays(GL_TRIANGLES, 0, 6);
}

void UiRenderer::picture(const Rect& r, GLuint texture, Color tint, FillMethod fill, float amount) {
  // use runs while the argument is evaluated, so the program is already bound when the tint is
  // sent.
  setColor(use(Paint::Picture, r, fill, amount).tint, tint);
  // Bound right before the draw on unit 0, which begin made active, so whatever was bound while a
  // texture was being made does not matter.
  glBindTexture(GL_TEXTURE_2D, texture);
  glDrawArrays(GL_TRIANGLES, 0, 6);
}

// Text is rasterised in device pixels and then laid out in screen units: size 15 at a scale of 2
// asks for 30 pixel text, and the texture's size is divided by 2 again. The width of the box
// becomes the wrapping width. When there is no texture for the text, nothing is drawn.
void UiRenderer::label(const Rect& r, const std::string& text, float size, TextAlign align, Color tint) {
  const int px = static_cast<int>(std::lround(size * pixelScale_));
  const int wrap = static_cast<int>(std::lround((r[2] - r[0]) * pixelScale_));
  const TextTexture t = texts_.get(text, px, align, wrap);
  if (!t.texture) return;
  const float w = static_cast<float>(t.width) / pixelScale_, h = static_cast<float>(t.height) / pixelScale_;
  // Centred unless the alignment says otherwise: for a box from 100 to 300 and text 60 wide, left
  // is 170, or 100 for Left and 240 for Right.
  float left = (r[0] + r[2] - w) / 2;
  if (align == TextAlign::Left) left = r[0];
  if (align == TextAlign::Right) left = r[2] - w;
  // Centred on the box's height; text taller than the box sticks out equally above and below.
  const float bottom = (r[1] + r[3] - h) / 2;
  // Whole device pixels keep glyphs sharp.
  auto snap = [this](float v) { return std::round(v * pixelScale_) / pixelScale_; };
  // At a scale of 1.5, a left edge of 10.5 is 15.75 device pixels, which becomes 16 and so 10.67.
  const float x = snap(left), y = snap(bottom);
  // Light text gets a dark drop shadow, so it reads over the sky and over pictures.
  if (tint.r * 0.3f + tint.g * 0.59f + tint.b * 0.11f > 0.5f) {
    // Grows with the text but is at least one unit: size 20 gives 1, size 48 gives 2. The result
    // is snapped as well, to keep the shadow as sharp as the text.
    const float d = snap(std::max(1.0f, std::round(size * 0.04f)));
    // The same texture tinted black and moved right and down, drawn first so that the text lies
    // over it. Its alpha follows the tint's, so fading text takes its shadow along.
    picture({x + d, y - d, x + d + w, y - d + h}, t.texture, {0, 0, 0, 0.45f * tint.a});
  }
  picture({x, y, x + w, y + h}, t.texture, tint);
}

void UiRenderer::drawNotice(const std::string& text) {
  constexpr float kHeight = 26, kInset = 8;
  const Rect strip{0, 0, screen_.x, kHeight};
  SpriteStyle s;
  s.top = s.bottom = {0.08f, 0.08f, 0.1f, 0.82f};
  shape(strip, s);
  label({kInset, 0, screen_.x - kInset, kHeight}, text, 15, TextAlign::Left, {1.0f, 0.86f, 0.45f, 1});
}

// Painted from the bottom up: ground, plan, marks, north sign and the arrow in the middle. The
// order is what keeps the arrow and marks in sight.
void UiRenderer::drawMap(const UiItem& it) {
  const MapPicture& m = it.map;
  const Rect& r = m.rect;
  // A dark ground inside the frame, so blips show over a bright sky.
  const float b = std::max(it.style.borderWidth, 0.0f);
  SpriteStyle ground;
  ground.top = ground.bottom = {0.04f, 0.06f, 0.09f, 0.45f};
  // For a round map the radius is far too large on purpose, as the shader limits it to half the
  // shorter side, which gives a disc. Otherwise the frame's radius less its border keeps both
  // curves concentric: 20 with a border of 4 gives 16.
  ground.radius = m.round ? std::min(r[2] - r[0], r[3] - r[1]) : std::max(it.style.radius - b, 0.0f);
  const Rect inner{r[0] + b, r[1] + b, r[2] - b, r[3] - b};
  shape(inner, ground);
  if (planTexture_ && m.centred) {
    const Vec2 origin{plan_.minX, plan_.maxZ}, extent{planSize_.x * plan_.metresPerPixel, planSize_.y * plan_.metresPerPixel};
    // Three samples, at the middle, one unit right and one unit up, give an origin and two axes,
    // and the shader works out the picture's place at each pixel from those. The inset is the same
    // on all sides, so the middle of inner is also the middle of the map's rectangle.
    const Vec2 at = planUv(m, origin, extent, {0, 0}), right = planUv(m, origin, extent, {1, 0}),
               up = planUv(m, origin, extent, {0, 1});
    const Uniforms& u = use(Paint::Plan, inner);
    glUniform1f(u.radius, ground.radius);
    setColor(u.tint, Color::white());
    glUniform2f(u.uvOrigin, at.x, at.y);
    glUniform4f(u.uvAxes, right.x - at.x, right.y - at.y, up.x - at.x, up.y - at.y);
    glBindTexture(GL_TEXTURE_2D, planTexture_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
  }
  SpriteStyle dot;
  dot.border = {0.02f, 0.03f, 0.05f, 0.8f};
  // A mark of 20 gets an outline of 3; small marks keep an outline of at least 1. A radius of half
  // the side makes the dot round.
  dot.borderWidth = std::max(1.0f, m.markSize * 0.15f);
  dot.radius = m.markSize / 2;
  const float h = m.markSize / 2;
  for (const MapMark& mark : m.marks) {
    if (mark.beyond) {
      // Past the range: a ring in the objective's colour at the edge.
      SpriteStyle ring = dot;
      ring.top = ring.bottom = {mark.colour.r, mark.colour.g, mark.colour.b, 0.35f};
      ring.border = mark.colour;
      ring.borderWidth = std::max(2.0f, m.markSize * 0.25f);
      const float e = h * 1.3f;
      shape({mark.at.x - e, mark.at.y - e, mark.at.x + e, mark.at.y + e}, ring);
      continue;
    }
    dot.top = dot.bottom = mark.colour;
    shape({mark.at.x - h, mark.at.y - h, mark.at.x + h, mark.at.y + h}, dot);
  }
  if (m.north) {
    const float n = m.northSize / 2;
    SpriteStyle disc;
    disc.top = disc.bottom = {0.06f, 0.08f, 0.12f, 0.85f};
    disc.radius = n;
    const Vec2 at = *m.north;
    shape({at.x - n, at.y - n, at.x + n, at.y + n}, disc);
    label({at.x - n, at.y - n, at.x + n, at.y + n}, "N", n * 1.5f, TextAlign::Center, {1, 0.86f, 0.3f, 1});
  }
  // The heading arrow is drawn upright at the centre; nothing here turns it.
  const float cx = (r[0] + r[2]) / 2, cy = (r[1] + r[3]) / 2, a = m.arrowSize / 2;
  picture({cx - a, cy - a, cx + a, cy + a}, textures_.icon(IconKind::Heading, "map_heading"), Color::white());
}

// Paints in list order, so the caller must have sorted the items.
void UiRenderer::draw(const std::vector<UiItem>& items) {
  for (const UiItem& it : items) {
    if (it.kind == UiItem::Kind::Map) {
      drawMap(it);
      continue;
    }
    if (it.kind == UiItem::Kind::Label) {
      label(it.rect, it.text, static_cast<float>(it.fontSize) * it.scale, it.align, it.tint);
      continue;
    }
    // Icons take their colour from tint, while shapes take it from the style, which already
    // carries tint and state.
    if (it.style.look == SpriteLook::Icon)
      picture(it.rect, textures_.icon(it.style.icon, it.sprite), it.tint, it.fillMethod, it.fill);
    else
      shape(it.rect, it.style, it.fillMethod, it.fill);
    if (it.style.look != SpriteLook::Icon && it.style.icon != IconKind::None) {
      // The symbol a button carries, centred, in white faded like the button.
      const auto& r = it.rect;
      // A square of 56 percent of the shorter side: a button of 100 by 60 gets a symbol of 33.6.
      const float s = std::min(r[2] - r[0], r[3] - r[1]) * 0.56f, cx = (r[0] + r[2]) / 2, cy = (r[1] + r[3]) / 2;
      const Color glyph{1, 1, 1, it.disabled ? 0.5f : it.style.top.a};
      picture({cx - s / 2, cy - s / 2, cx + s / 2, cy + s / 2},
              textures_.icon(it.style.icon, "glyph:" + std::to_string(static_cast<int>(it.style.icon))), glyph);
    }
  }
}

// A banner is one labelled box; other panels get a backdrop, a card in its middle, an optional
// progress bar and the close button, drawn last so that it stays on top.
void UiRenderer::drawAds(const std::vector<AdPanel>& panels, double now) {
  for (const AdPanel& p : panels) {
    const Rect& r = p.rect;
    if (p.kind == AdPanel::Kind::Banner) {
      SpriteStyle s;
      s.top = {0.98f, 0.98f, 0.96f, 1};
      s.bottom = {0.86f, 0.88f, 0.9f, 1};
      s.border = {0.2f, 0.5f, 0.85f, 1};
      s.borderWidth = 2;
      shape(r, s);
      // A banner 50 high gets size 17; one 100 high would get 34 and is held at 26.
      label(r, p.title, std::clamp((r[3] - r[1]) * 0.34f, 10.0f, 26.0f), TextAlign::Center, {0.1f, 0.12f, 0.16f, 1});
      continue;
    }
    SpriteStyle backdrop;
    backdrop.top = {0.05f, 0.06f, 0.1f, 0.96f};
    backdrop.bottom = {0.12f, 0.14f, 0.22f, 0.96f};
    shape(r, backdrop);
    const float w = r[2] - r[0], h = r[3] - r[1];
    // On a panel of 1000 by 500 the card spans 150 to 850 and 100 to 400. The title takes its
    // upper half from 250 and the hint its lower half.
    const Rect card{r[0] + w * 0.15f, r[1] + h * 0.2f, r[2] - w * 0.15f, r[3] - h * 0.2f};
    SpriteStyle cardStyle;
    cardStyle.top = {0.95f, 0.96f, 0.98f, 1};
    cardStyle.bottom = {0.78f, 0.82f, 0.9f, 1};
    cardStyle.border = {0.2f, 0.5f, 0.85f, 1};
    cardStyle.radius = 24;
    cardStyle.borderWidth = 4;
    shape(card, cardStyle);
    label({card[0], card[1] + h * 0.3f, card[2], card[3]}, p.title, 34, TextAlign::Center, {0.1f, 0.12f, 0.16f, 1});
    if (p.video) {
      // A clip that plays for ten seconds, round and round.
      const float t = static_cast<float>(std::fmod(now, 10.0) / 10.0);
      const Rect bar{card[0] + 40, card[1] + 40, card[2] - 40, card[1] + 64};
      SpriteStyle back;
      back.top = back.bottom = {0.2f, 0.22f, 0.28f, 1};
      back.radius = 12;
      shape(bar, back);
      SpriteStyle front;
      front.top = front.bottom = {0.95f, 0.3f, 0.25f, 1};
      front.radius = 12;
      // The same rectangle as the back, cut by the shader at t instead of being made narrower, so
      // the left end keeps its round corners even when t is small. At now = 23, t is 0.3.
      shape(bar, front, FillMethod::Horizontal, t);
    }
    label({card[0], card[1], card[2], card[1] + h * 0.3f}, "Close the ad with the button at the top right", 22,
          TextAlign::Center, {0.25f, 0.28f, 0.34f, 1});
    picture(p.closeRect, textures_.icon(IconKind::Close, "ad_close"), Color::white());
  }
}

// A clear tint returns early, which saves blending the whole screen for nothing.
void UiRenderer::drawVignette(Color tint) {
  if (tint.a <= 0) return;
  setColor(use(Paint::Vignette, {0, 0, screen_.x, screen_.y}).tint, tint);
  glDrawArrays(GL_TRIANGLES, 0, 6);
}

void UiRenderer::drawSpinner(IndicatorStyle style, double now) {
  const float size = style == IndicatorStyle::Small ? 48.0f : 96.0f;
  const Rect r{screen_.x / 2 - size / 2, screen_.y / 2 - size / 2, screen_.x / 2 + size / 2, screen_.y / 2 + size / 2};
  const Uniforms& u = use(Paint::Arc, r);
  setColor(u.tint, Color::white());
  // The start angle moves 5 radians a second, a turn in about 1.26 seconds, and the arc is 4.4
  // radians long, some 252 degrees. The remainder is taken in double before narrowing to float, so
  // the motion stays smooth when now is large.
  glUniform2f(u.arc, static_cast<float>(std::fmod(now * 5.0, 6.2831853)), 4.4f);
  glDrawArrays(GL_TRIANGLES, 0, 6);
}

}  // namespace fl::window
