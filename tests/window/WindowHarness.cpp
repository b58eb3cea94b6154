/*
 * Drives a GameWindow over a TestEngine one frame at a time, so that tests can click, read pixels
 * back and compare them with what the UI should show. click() queues SDL events, and the
 * pollEvents() call in frames() hands them on before the engine steps. picture() draws the current
 * state without a step; at() and atDisplay() then find pixels in it through the window's present
 * ScreenMap, so sample a picture before the layout changes. The free functions work from the
 * engine's live widgets, to check their colours or to find something to press.
 */
#include "tests/window/WindowHarness.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "app/window/input/InputBridge.h"
#include "app/window/tools/Screenshot.h"
#include "platform/engine/PointerRouter.h"
#include "tests/support/BuildPaths.h"

namespace fl::window::test {

// engine_ is declared before window_, so it exists when the window is built on it and outlives the
// window on destruction.
WindowHarness::WindowHarness(EngineConfig config, WindowOptions options)
    : engine_(std::make_unique<fl::test::TestEngine>(std::move(config))) {
  options.vsync = false;
  window_ = std::make_unique<GameWindow>(engine_->engine(), options);
}

// Polling comes before the step so that an event pushed beforehand acts in this very frame, and
// drawing comes last so that it shows the step's result.
void WindowHarness::frames(int n) {
  for (int i = 0; i < n; ++i) {
    window_->pollEvents();
    engine_->step(1);
    window_->afterFrame();
    window_->render();
    window_->present();
  }
}

bool WindowHarness::framesUntil(const std::function<bool()>& pred, double seconds) {
  // Rounded up to whole frames: at 1/60 s a frame, 0.51 s is 30.6 frames and becomes 31. With 0
  // seconds no frame runs and pred is not called.
  const int limit = static_cast<int>(std::ceil(seconds / fl::test::TestEngine::kFrame));
  for (int i = 0; i < limit; ++i) {
    frames(1);
    if (pred()) return true;
  }
  return false;
}

Pixmap WindowHarness::picture() {
  window_->render();
  // Captured before present(), because a buffer swap may leave the drawn buffer's contents
  // undefined.
  Pixmap p = window_->capture();
  window_->present();
  return p;
}

std::filesystem::path WindowHarness::save(const Pixmap& p, const std::string& name) {
  const std::filesystem::path file = fl::test::binaryDir() / "window-shots" / (name + ".png");
  std::string why;
  // An empty path tells the caller that writing failed; the reason is dropped.
  if (!writePng(p, file, why)) return {};
  return file;
}

Rgba WindowHarness::at(const Pixmap& p, Vec2 s) {
  return atDisplay(p, window_->screenMap().layout.toDisplay(s));
}

Rgba WindowHarness::atDisplay(const Pixmap& p, Vec2 d) {
  const ScreenMap m = window_->screenMap();
  const int x = static_cast<int>(d.x * m.scale());
  // Display points count up from the bottom, picture rows down from the top. With drawH 720 and
  // scale 2, d.y = 10 gives row 720 - 1 - 20 = 699.
  const int y = m.drawH - 1 - static_cast<int>(d.y * m.scale());
  return p.at(std::clamp(x, 0, p.width - 1), std::clamp(y, 0, p.height - 1));
}

void WindowHarness::click(Vec2 screenPoint) {
  const Vec2 w = window_->screenMap().toWindow(screenPoint);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = SDL_GetWindowID(window_->sdlWindow());
  e.button.which = 0;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.clicks = 1;
  e.button.x = static_cast<int>(std::lround(w.x));
  e.button.y = static_cast<int>(std::lround(w.y));
  SDL_PushEvent(&e);
  frames(1);  // the press reaches the router in this frame
  // The same event is reused, so the release carries the press's window, button and position. It
  // gets a frame of its own, so the engine steps once with the button down.
  e.type = SDL_MOUSEBUTTONUP;
  e.button.state = SDL_RELEASED;
  SDL_PushEvent(&e);
  frames(1);
}

// The weights add up to 10, so white stays 255, while pure green gives 1530 / 10 = 153.
int luma(Rgba c) { return (c.r * 3 + c.g * 6 + c.b) / 10; }

// Alpha is not compared. A wanted 0.5 rounds to 128, so a tolerance of 12 accepts 116 to 140.
bool near(Rgba c, Color want, int tol) {
  return std::abs(c.r - std::lround(want.r * 255)) <= tol && std::abs(c.g - std::lround(want.g * 255)) <= tol &&
         std::abs(c.b - std::lround(want.b * 255)) <= tol;
}

size_t distinctColours(const Pixmap& p) {
  std::set<uint32_t> seen;
  // Alpha is left out of the key, so pixels that differ only in alpha count as one colour.
  for (size_t i = 0; i + 3 < p.rgba.size(); i += 4)
    seen.insert(static_cast<uint32_t>(p.rgba[i]) << 16 | static_cast<uint32_t>(p.rgba[i + 1]) << 8 | p.rgba[i + 2]);
  return seen.size();
}

namespace {

bool inside(const std::array<float, 4>& r, Vec2 p) { return p.x >= r[0] && p.x <= r[2] && p.y >= r[1] && p.y <= r[3]; }

std::string describe(Color c) {
  std::ostringstream s;
  s << "(" << std::lround(c.r * 255) << "," << std::lround(c.g * 255) << "," << std::lround(c.b * 255) << ")";
  return s.str();
}

// Where an item puts pixels: a label only around its text (a generous
// estimate of DejaVu Sans Bold's extent), the rest their whole rectangle.
std::array<float, 4> drawnArea(const UiItem& it) {
  if (it.kind != UiItem::Kind::Label) return it.rect;
  size_t lines = 1, longest = 0, current = 0;
  for (char ch : it.text) {
    if (ch == '\n') {
      ++lines;
      current = 0;
      continue;
    }
    // UTF-8 continuation bytes (binary 10xxxxxx) are skipped, so a two-byte letter counts once.
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) longest = std::max(longest, ++current);
  }
  const float size = static_cast<float>(it.fontSize) * it.scale;
  // Five letters at size 20 on one line give 0.75 * 20 * 5 + 4 = 79 wide and 1.3 * 20 + 4 = 30
  // high.
  const float w = 0.75f * size * static_cast<float>(longest) + 4, h = 1.3f * size * static_cast<float>(lines) + 4;
  const auto& r = it.rect;
  float left = (r[0] + r[2] - w) / 2;
  if (it.align == TextAlign::Left) left = r[0] - 2;
  if (it.align == TextAlign::Right) left = r[2] - w + 2;
  const float bottom = (r[1] + r[3] - h) / 2;
  return {left, bottom, left + w, bottom + h};
}

}  // namespace

// The widgets are collected now, not when p was taken, so no frame may run between picture() and
// this call.
WidgetColourCheck checkWidgetColours(Engine& engine, GameWindow& window, const Pixmap& p) {
  WidgetColourCheck out;
  const ScreenMap map = window.screenMap();
  const std::vector<UiItem> items = collectUi(engine, window.input().held());
  for (size_t i = 0; i < items.size(); ++i) {
    const UiItem& it = items[i];
    if (it.kind != UiItem::Kind::Picture || it.style.look == SpriteLook::Icon || it.style.look == SpriteLook::Frame)
      continue;
    // A translucent shape would mix with whatever lies behind it, and a partly filled one leaves
    // some of its rectangle undrawn.
    if (it.style.top.a < 0.99f || it.style.bottom.a < 0.99f || it.fillMethod != FillMethod::None) continue;
    const auto& r = it.rect;
    const float w = r[2] - r[0], h = r[3] - r[1];
    if (w < 24 || h < 24) continue;
    size_t checked = 0;
    // The five steps land at 20, 35, 50, 65 and 80 percent of each side.
    for (int gy = 1; gy <= 5; ++gy)
      for (int gx = 1; gx <= 5; ++gx) {
        // Inner points only: corners are rounded and borders have their own colour.
        const Vec2 pt{r[0] + w * (0.2f + 0.6f * static_cast<float>(gx - 1) / 4),
                      r[1] + h * (0.2f + 0.6f * static_cast<float>(gy - 1) / 4)};
        // A point off the display has no pixel; the clamp below would compare an unrelated edge
        // pixel.
        if (pt.x < 0 || pt.y < 0 || pt.x >= map.layout.display().x || pt.y >= map.layout.display().y) continue;
        // A button's symbol sits in its middle, in a square 0.56 of its shorter side.
        const float g = std::min(w, h) * 0.29f;
        bool covered = it.style.icon != IconKind::None && std::fabs(pt.x - (r[0] + r[2]) / 2) <= g &&
                       std::fabs(pt.y - (r[1] + r[3]) / 2) <= g;
        // Later items are taken to be drawn on top, so only those after i can hide the point.
        for (size_t j = i + 1; j < items.size() && !covered; ++j) covered = inside(drawnArea(items[j]), pt);
        if (covered) continue;
        // y grows upwards, so v is 0 at the top edge and 1 at the bottom: a point 20 percent up
        // has v = 0.8, mostly the bottom colour.
        const float v = 1 - (pt.y - r[1]) / h;  // the gradient runs top to bottom
        const Color& a = it.style.top;
        const Color& b = it.style.bottom;
        const Color want{a.r + (b.r - a.r) * v, a.g + (b.g - a.g) * v, a.b + (b.b - a.b) * v, 1};
        const int px = static_cast<int>(pt.x * map.scale());
        const int py = map.drawH - 1 - static_cast<int>(pt.y * map.scale());
        const Rgba got = p.at(std::clamp(px, 0, p.width - 1), std::clamp(py, 0, p.height - 1));
        const float tol = 0.08f;
        const bool ok = std::fabs(got.r / 255.0f - want.r) <= tol && std::fabs(got.g / 255.0f - want.g) <= tol &&
                        std::fabs(got.b / 255.0f - want.b) <= tol;
        ++out.points;
        ++checked;
        // Each match is counted, but only the first ten mismatches are described; compare matching
        // with points to learn how many failed.
        if (ok) ++out.matching;
        else if (out.mismatches.size() < 10)
          out.mismatches.push_back(it.widget->gameObject().path() + ": expected " + describe(want) + " got " +
                                   describe({got.r / 255.0f, got.g / 255.0f, got.b / 255.0f, 1}));
      }
    // A widget that was hidden or off the display at all its points is not counted.
    if (checked) ++out.widgets;
  }
  return out;
}

// Tries a 7 by 7 grid at eighths of the rectangle and asks the router what each point hits, so a
// partly covered widget can still yield a free spot. The result is in the reference units that
// widgetAt() takes.
std::optional<Vec2> pressPointOf(Engine& engine, const GameObject& target) {
  const auto* w = target.getComponent<RectWidget>();
  if (!w) return std::nullopt;
  const ScreenLayout& layout = engine.pointers().layout();
  const auto r = layout.place(*w);
  for (int gy = 1; gy <= 7; ++gy)
    for (int gx = 1; gx <= 7; ++gx) {
      const Vec2 p = layout.toReference(
          {r[0] + (r[2] - r[0]) * static_cast<float>(gx) / 8, r[1] + (r[3] - r[1]) * static_cast<float>(gy) / 8});
      // A hit on a descendant counts too, such as a label inside a button, hence the walk up the
      // parents.
      for (GameObject* hit = engine.pointers().widgetAt(p); hit; hit = hit->parent())
        if (hit == &target) return p;
    }
  return std::nullopt;
}

// With several matches, the order of findObjectsOfType() decides; buttons that cannot be pressed
// now are passed over.
Button* buttonBoundTo(Engine& engine, std::string_view op) {
  for (Button* b : engine.findObjectsOfType<Button>()) {
    if (!b->canPress()) continue;
    for (const ButtonBinding& binding : b->onClick)
      if (binding.op == op) return b;
  }
  return nullptr;
}

}  // namespace fl::window::test
