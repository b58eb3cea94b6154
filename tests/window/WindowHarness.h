// A window on the virtual display around a test engine: frames that are
// drawn, pictures read back, clicks pushed as SDL events (so they take the
// window's own input path), and the checks the screenshot tests share.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/window/GameWindow.h"
#include "app/window/art/Pixmap.h"
#include "app/window/render/UiScene.h"
#include "tests/support/TestEngine.h"

namespace fl::window::test {

class WindowHarness {
 public:
  explicit WindowHarness(EngineConfig config = {}, WindowOptions options = {});
  Engine& engine() { return engine_->engine(); }
  GameWindow& window() { return *window_; }

  // Frames of 1/60 s: events in, game frame, drawn and shown.
  void frames(int n = 1);
  // Frames until pred holds (checked after each), at most `seconds` of game time.
  bool framesUntil(const std::function<bool()>& pred, double seconds);
  // The current state, drawn and read back.
  Pixmap picture();
  // The picture's colour at a screen point (bottom-left origin), clamped to the picture.
  Rgba at(const Pixmap& p, Vec2 screenPoint);
  // The colour at a display point (layout units, bottom-left origin).
  Rgba atDisplay(const Pixmap& p, Vec2 displayPoint);
  // Writes the picture under the build folder's window-shots/ and returns its path.
  std::filesystem::path save(const Pixmap& p, const std::string& name);
  // A left-button press and release at a screen point, as the mouse gives it.
  void click(Vec2 screenPoint);

 private:
  std::unique_ptr<fl::test::TestEngine> engine_;
  std::unique_ptr<GameWindow> window_;
};

// Brightness of a pixel, 0..255.
int luma(Rgba c);
// Each channel within tol (of 255) of the colour's.
bool near(Rgba c, Color want, int tol = 12);

// Distinct colours in a picture (or in a region of it, device pixels).
size_t distinctColours(const Pixmap& p);

struct WidgetColourCheck {
  size_t widgets = 0;  // widgets with an opaque shape whose colour was checked
  size_t points = 0, matching = 0;
  std::vector<std::string> mismatches;  // "path: expected ... got ..."
};

// For every opaque shape widget the UI pass drew, the picture's colour at
// points where nothing else is drawn over it is the widget's own colour.
WidgetColourCheck checkWidgetColours(Engine& engine, GameWindow& window, const Pixmap& p);

// A point where a press lands on the object (for the router), or nullopt.
std::optional<Vec2> pressPointOf(Engine& engine, const GameObject& target);

// The first active, pressable button bound to an operation, or null.
Button* buttonBoundTo(Engine& engine, std::string_view op);

}  // namespace fl::window::test
