/*
 * Owns everything between a booted engine and the screen, and splits a frame into steps that the
 * caller runs in order: pollEvents, the engine's own frame, afterFrame, render, present. Steps
 * hand state on through members: render leaves the ad layout that the next pollEvents tests
 * presses against, and present marks the first shown frame that delayed audio waits for.
 * Construction goes from SDL to the window, the context and then the GL objects, and release
 * undoes it backwards.
 */
#include "app/window/GameWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>

#include "app/window/UrlOpener.h"
#include "app/window/art/GameIcon.h"
#include "app/window/audio/AudioDevice.h"
#include "app/window/audio/AudioWatcher.h"
#include "app/window/audio/SoundBank.h"
#include "app/window/input/InputBridge.h"
#include "app/window/render/EffectsRenderer.h"
#include "app/window/render/Gl.h"
#include "app/window/render/MapPlan.h"
#include "app/window/render/TextCache.h"
#include "app/window/render/TextureCache.h"
#include "app/window/render/UiRenderer.h"
#include "app/window/render/WorldRenderer.h"
#include "app/window/tools/Screenshot.h"
#include "platform/adsdk/AdHub.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PointerRouter.h"

namespace fl::window {

// An empty name, which videoDriver gives when SDL has no driver, counts as not showing.
bool showsOnScreen(std::string_view videoDriver) {
  return !videoDriver.empty() && videoDriver != "offscreen" && videoDriver != "dummy";
}

GameWindow::GameWindow(Engine& engine, const WindowOptions& options)
    : engine_(engine),
      screen_{static_cast<float>(options.referenceWidth), static_cast<float>(options.referenceHeight)},
      safeInsets_(options.safeInsets),
      notice_(options.notice) {
  // Checked before SDL starts, so this throw leaves nothing to undo.
  if (options.width < 16 || options.height < 16 || options.width > 16384 || options.height > 16384)
    throw WindowError("window size " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                      " is out of range (16 to 16384 a side)");
  startVideo();
  // A destructor does not run for an object whose constructor threw, so what was made so far is
  // released by hand. Whatever failed inside leaves as a WindowError with the same text.
  try {
    createContext(options);
    textures_ = std::make_unique<TextureCache>();
    texts_ = std::make_unique<TextCache>();
    // A text failure is only a warning: the window goes on without texts.
    if (!texts_->ready()) engine_.log().warning("window: texts are not drawn: " + texts_->problem());
    // The renderers need the context current and flavour_ settled, both done by createContext.
    worldRenderer_ = std::make_unique<WorldRenderer>(flavour_, *textures_);
    effectsRenderer_ = std::make_unique<EffectsRenderer>(flavour_);
    uiRenderer_ = std::make_unique<UiRenderer>(flavour_, *textures_, *texts_);
  } catch (const std::exception& e) {
    release();
    throw WindowError(e.what());
  }
  input_ = std::make_unique<InputBridge>(engine_, options.onAction);
  sounds_ = std::make_unique<SoundBank>();
  audioWatcher_ = std::make_unique<AudioWatcher>(*sounds_);
  // With audioAfterFirstFrame the device is opened by the first pollEvents that follows a present.
  if (options.audio && options.audioAfterFirstFrame) audioWaits_ = true;
  else if (options.audio) openAudio();
  opener_ = std::make_unique<UrlOpener>(options.urlOpenerProgram);
  // An opener that is already installed stays. Ours captures this, so ownsUrlOpener_ makes release
  // take it out before the window is gone.
  if (!engine_.services().urlOpener) {
    ownsUrlOpener_ = true;
    engine_.services().urlOpener = [this](const std::string& url) {
      std::string reason;
      if (opener_->open(url, reason)) engine_.log().info("window: opened " + url + " with " + opener_->program());
      else engine_.log().info("window: cannot open " + url + ": " + reason);
    };
  }
}

void GameWindow::openAudio() {
  audio_ = std::make_unique<AudioDevice>(*sounds_);
  if (!audio_->open()) engine_.log().warning("window: " + audio_->problem() + "; playing without sound");
}

void GameWindow::startVideo() {
  // A busy X server can refuse a connection for a moment (the socket's
  // backlog is full), and SDL then quietly falls back to drawing into
  // memory; with a display named and no driver chosen by hand, try again.
  const bool displayNamed = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
  constexpr int kTries = 8;
  // Each failed try shuts SDL down again, so the next SDL_Init chooses a driver afresh. The pauses
  // grow by 20 ms, from 20 to 140 after the seventh try: about 0.56 s in all before the eighth
  // gives up.
  for (int attempt = 1;; ++attempt) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
      throw WindowError(std::string("SDL does not start: ") + SDL_GetError());
    const std::string driver = videoDriver();
    if (showsOnScreen(driver)) break;
    SDL_Quit();
    // Drawn into memory, nobody would see the game.
    if (!displayNamed || driverChosen || attempt == kTries) {
      const std::string why = !displayNamed ? "no display to open the window on"
                              : driverChosen ? "SDL_VIDEODRIVER names a driver that shows nothing"
                                             : "the display named by DISPLAY or WAYLAND_DISPLAY does not answer";
      throw WindowError(why + " (SDL's video driver is \"" + driver + "\"); " +
                        (displayNamed ? "" : "set DISPLAY or WAYLAND_DISPLAY, or ") + "play with --headless");
    }
    SDL_Delay(static_cast<Uint32>(20 * attempt));
  }
  // Set only on success: the failure paths above have already quit SDL or never started it, and
  // release must not quit it again.
  sdlStarted_ = true;
}

void GameWindow::createContext(const WindowOptions& options) {
  struct Try {
    GlFlavour flavour;
    int profile, major, minor;
  };
#ifdef __EMSCRIPTEN__
  // The page's canvas offers WebGL 2, which is OpenGL ES 3.0.
  const Try tries[] = {{GlFlavour::Es30, SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
#else
  // In order of preference: the first context that can be made wins, and its flavour is what the
  // renderers are built for.
  const Try tries[] = {{GlFlavour::Core33, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3},
                       {GlFlavour::Es30, SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
#endif
  std::string why;
  for (const Try& t : tries) {
    // SDL reads these attributes when it creates the window and the context, so they are set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, t.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, t.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, t.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Made on the first pass and kept for the next, so a second try changes the context's
    // attributes but opens no second window.
    if (!window_) {
      window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                 options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
      if (!window_) throw WindowError(std::string("no window: ") + SDL_GetError());
      setIcon();
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_) {
      flavour_ = t.flavour;
      break;
    }
    // Keeps the reason of each failed try, so the final error names them all.
    why += std::string(why.empty() ? "" : "; ") + SDL_GetError();
  }
  if (!context_) throw WindowError("no OpenGL 3.3 core or ES 3.0 context: " + why);
  SDL_GL_MakeCurrent(window_, context_);
  // Fails where there is no swap control (Xvfb): harmless, frames are paced by hand.
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
}

void GameWindow::setIcon() {
  Pixmap icon = gameIcon();
  // The surface borrows icon's pixels instead of copying them, so icon has to outlive it. The row
  // pitch is width times 4, one byte for each of R, G, B and A.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                                            icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;  // a window without an icon still plays
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

GameWindow::~GameWindow() { release(); }

// Works on a half-built window too: null pointers reset to nothing, and the handles and flags are
// cleared, so a second call finds nothing to do.
void GameWindow::release() {
  // First, because the installed function uses opener_.
  if (ownsUrlOpener_) engine_.services().urlOpener = nullptr;
  opener_.reset();
  audio_.reset();  // stops the device thread before the bank goes
  audioWatcher_.reset();
  sounds_.reset();
  input_.reset();
  uiRenderer_.reset();
  effectsRenderer_.reset();
  worldRenderer_.reset();
  texts_.reset();
  textures_.reset();
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (sdlStarted_) SDL_Quit();
  sdlStarted_ = false;
  ownsUrlOpener_ = false;
}

// Measured afresh on each call, so a resize takes effect without an event handler. The window's
// size and the drawable's are both needed: on a high-density display they differ, and events come
// in window units while GL draws in drawable pixels.
ScreenMap GameWindow::screenMap() const {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  return ScreenMap::fit(screen_, ww, wh, dw, dh, safeInsets_ ? safeInsets_() : ScreenLayout::Rect{0, 0, 0, 0});
}

bool GameWindow::pollEvents() {
  if (audioWaits_ && shown_) {
    audioWaits_ = false;
    openAudio();
  }
  const ScreenMap map = screenMap();
  // This frame's presses are routed, and its widgets drawn, on this layout.
  engine_.pointers().setLayout(map.layout);
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // The loop goes on after a quit, so the events queued behind it are still handled.
    if (e.type == SDL_QUIT) open = false;
    // ads_ is the layout of the last render, so a press is judged against the ads the player was
    // seeing.
    input_->handle(e, map, ads_);
  }
  input_->endEvents();
  return open;
}

void GameWindow::afterFrame() {
  hud_.update(engine_);
  audioWatcher_->update(engine_);
  opener_->reap();
}

void GameWindow::render() {
  const ScreenMap map = screenMap();
  // glClear obeys the scissor box, so one left on by an earlier pass would clear only part of the
  // picture.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, map.drawW, map.drawH);
  const Camera* camera = activeCamera(engine_);
  // With no active camera the frame is still cleared, to a default camera's background, and the
  // interface is drawn on it.
  const Color background = camera ? camera->background : Camera{}.background;
  glClearColor(background.r, background.g, background.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const auto& shots = kits::ShotEffects::of(engine_).recent();
  const double gameTime = engine_.time().time;
  // Reset before the camera test, so that effects() and hitFlash() report nothing for a frame
  // without a camera rather than the previous one's.
  effects_.clear();
  hitFlash_ = {0, 0, 0, 0};
  View view;
  if (camera) {
    // Takes two aspect ratios, the drawable's real one and the reference screen's.
    view = viewOf(*camera, static_cast<float>(map.drawW) / static_cast<float>(map.drawH), screen_.x / screen_.y);
    world_.collect(engine_, view);
    worldRenderer_->draw(world_, view);
    visibleEffects(shots, gameTime, effects_);
    // Comes after collect, which fills world_ for this view, and before the draw, since it changes
    // the effects in place.
    if (const auto& muzzle = world_.heldMuzzle()) placeHeldFlashes(effects_, view.eye, *muzzle);
    effectsRenderer_->draw(effects_, view);
    hitFlash_ = hitFlashAt(shots, gameTime);
  }

  const std::vector<UiItem> items = collectUi(engine_, input_->held());
  // The footprints are gathered only in frames where a map widget is to be drawn.
  if (std::any_of(items.begin(), items.end(), [](const UiItem& it) { return it.kind == UiItem::Kind::Map; }))
    uiRenderer_->showPlan(footprintsOf(engine_));
  widgetsDrawn_ = items.size();
  // Wall time, not game time, so the spinner and the ads do not depend on the engine's clock.
  const double now = static_cast<double>(SDL_GetTicks64()) / 1000.0;
  const Vec2 display = map.layout.display();
  uiRenderer_->begin(display, map.scale());
  // Under the head-up display, which stays readable through it.
  uiRenderer_->drawVignette(hitFlash_);
  uiRenderer_->draw(items);
  // The view is passed only when a camera filled it in; otherwise the display gets null.
  uiRenderer_->draw(hud_.items(map.layout, camera ? &view : nullptr));
  if (engine_.services().indicatorRunning()) uiRenderer_->drawSpinner(engine_.services().indicatorStyle(), now);
  // Later passes lie over earlier ones: the ads cover the widgets, the head-up display and the
  // spinner, and only the notice is drawn above them.
  ads_ = engine_.hasAds() ? layoutAds(engine_.ads().snapshot(), display) : std::vector<AdPanel>{};
  uiRenderer_->drawAds(ads_, now);
  if (!notice_.empty()) uiRenderer_->drawNotice(notice_);
  uiRenderer_->end();
  texts_->endFrame();
}

Pixmap GameWindow::capture() const {
  const ScreenMap map = screenMap();
  // Waits for the queued drawing to complete before the pixels are read. Call this before present:
  // a swap leaves the back buffer's contents undefined.
  glFinish();
  return readFramebuffer(0, 0, map.drawW, map.drawH);
}

void GameWindow::present() {
  SDL_GL_SwapWindow(window_);
  shown_ = true;
}

std::string GameWindow::videoDriver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

std::string GameWindow::glRenderer() const {
  // glGetString gives null on an error, such as no current context, and a null pointer must not
  // reach std::string; "?" stands in.
  const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return std::string(r ? r : "?") + " (" + (v ? v : "?") + ")";
}

bool GameWindow::audioOpen() const { return audio_ && audio_->open(); }

}  // namespace fl::window
