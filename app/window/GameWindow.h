// The window itself: SDL window and OpenGL context, the 3-D and UI passes,
// input, audio and the address opener, for one booted engine. runWindow
// drives it frame by frame; tests and the frame-rate report use it too.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/AdOverlay.h"
#include "app/window/render/HudOverlay.h"
#include "app/window/Window.h"
#include "app/window/art/Pixmap.h"
#include "app/window/input/ScreenMap.h"
#include "app/window/render/EffectLook.h"
#include "app/window/render/ShaderProgram.h"
#include "app/window/render/WorldScene.h"

struct SDL_Window;

namespace fl::window {

class InputBridge;
class TextureCache;
class TextCache;
class WorldRenderer;
class EffectsRenderer;
class UiRenderer;
class SoundBank;
class AudioDevice;
class AudioWatcher;
class UrlOpener;

struct WindowError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// False for SDL's video drivers that draw where nobody can see
// ("offscreen", "dummy"): the window refuses them.
bool showsOnScreen(std::string_view videoDriver);

class GameWindow {
 public:
  // Throws WindowError when there is no display, or SDL, the OpenGL context
  // or the shaders fail.
  GameWindow(Engine& engine, const WindowOptions& options);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Takes the window's events into the engine's input; false once the
  // window is closed.
  bool pollEvents();
  // After engine.runFrame: sounds, finished openers.
  void afterFrame();
  // Draws the engine's state into the back buffer.
  void render();
  // The picture render() drew (before present()).
  Pixmap capture() const;
  void present();

  ScreenMap screenMap() const;
  InputBridge& input() { return *input_; }
  SDL_Window* sdlWindow() const { return window_; }
  std::string videoDriver() const;
  std::string glRenderer() const;
  GlFlavour flavour() const { return flavour_; }
  const WorldScene& world() const { return world_; }
  // The shot effects the last render drew, and its hit flash (alpha 0: none).
  const std::vector<WorldEffect>& effects() const { return effects_; }
  Color hitFlash() const { return hitFlash_; }
  size_t widgetsDrawn() const { return widgetsDrawn_; }
  // The head-up display as of the last afterFrame.
  const HudState& hud() const { return hud_.state(); }
  bool audioOpen() const;
  const std::vector<AdPanel>& adPanels() const { return ads_; }

 private:
  void startVideo();  // SDL's video, on a driver that shows on screen
  void createContext(const WindowOptions& options);
  void setIcon();  // the game's icon (GameIcon.h) on the title bar and task switcher
  void release();  // in reverse order: GL objects before the context, the context before SDL
  void openAudio();

  Engine& engine_;
  Vec2 screen_;  // the reference screen
  std::function<ScreenLayout::Rect()> safeInsets_;
  std::string notice_;  // drawn along the bottom edge when set
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  GlFlavour flavour_ = GlFlavour::Core33;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<TextCache> texts_;
  std::unique_ptr<WorldRenderer> worldRenderer_;
  std::unique_ptr<EffectsRenderer> effectsRenderer_;
  std::unique_ptr<UiRenderer> uiRenderer_;
  std::unique_ptr<InputBridge> input_;
  std::unique_ptr<SoundBank> sounds_;
  std::unique_ptr<AudioDevice> audio_;
  std::unique_ptr<AudioWatcher> audioWatcher_;
  std::unique_ptr<UrlOpener> opener_;
  WorldScene world_;
  HudOverlay hud_;
  std::vector<WorldEffect> effects_;
  Color hitFlash_{0, 0, 0, 0};
  std::vector<AdPanel> ads_;
  size_t widgetsDrawn_ = 0;
  bool sdlStarted_ = false;
  bool audioWaits_ = false;  // audioAfterFirstFrame, until a frame was shown
  bool shown_ = false;       // a frame was presented
  bool ownsUrlOpener_ = false;
};

}  // namespace fl::window
