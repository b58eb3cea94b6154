// Keys, mouse and fingers into the engine's input, the Escape key's pause,
// and the table the keys come from. SDL events are made here; no display
// is needed.
#include <gtest/gtest.h>

#include <set>

#include "app/window/input/InputBridge.h"
#include "app/window/input/KeyMap.h"
#include "app/window/input/PauseKey.h"
#include "gameplay/GameManager.h"
#include "platform/engine/PointerRouter.h"
#include "platform/kits/touch/TouchButton.h"
#include "platform/kits/touch/TouchInput.h"
#include "tests/support/TestEngine.h"

namespace fl::window {
namespace {

// Feeds hand-made SDL events through InputBridge and reads the outcome from the engine's axes,
// keys, touch controls and pointers. A test sends its events and then calls frame(), which closes
// the batch with endEvents() before the engine steps, so results are read after frame() and not
// straight after an event. The later tests check the key table for duplicates and gaps, and the
// choice between the pause and resume buttons.
class Inputs : public ::testing::Test {
 protected:
  // The bridge is built from the engine, so t has to stay declared above it.
  Inputs() : bridge(*t) {}
  kits::TouchButton& control(std::string_view name) {
    auto& b = t.make<kits::TouchButton>(std::string(name));
    b.control = std::string(name);
    b.gameObject().setActive(true);
    return b;
  }
  void send(const SDL_Event& e) { bridge.handle(e, map, {}); }
  void keyEvent(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    send(e);
  }
  // Takes a screen point with y counted from the bottom and lets the map turn it into the window
  // point SDL would report, with y counted from the top.
  void mouse(Uint32 type, Uint8 button, Vec2 screen) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    const Vec2 w = map.toWindow(screen);
    e.button.x = static_cast<int>(w.x);
    e.button.y = static_cast<int>(w.y);
    send(e);
  }
  void frame() {
    bridge.endEvents();
    t.step(1);
  }
  fl::test::TestEngine t;
  InputBridge bridge;
  // The sizes all agree, so a screen unit is one window pixel and only the direction of y differs.
  ScreenMap map = ScreenMap::fit({1280, 720}, 1280, 720, 1280, 720);
};

// Opposite keys cancel: w alone gives 1, and w with s gives 0. Letters and arrows feed the same
// pair of axes.
TEST_F(Inputs, MovementKeysPushTheAxesWhileHeld) {
  keyEvent(SDLK_w, true);
  keyEvent(SDLK_LEFT, true);
  frame();
  EXPECT_FLOAT_EQ(t->input().axis("Vertical"), 1);
  EXPECT_FLOAT_EQ(t->input().axis("Horizontal"), -1);
  EXPECT_TRUE(t->input().key('w'));
  keyEvent(SDLK_s, true);  // against w: still
  frame();
  EXPECT_FLOAT_EQ(t->input().axis("Vertical"), 0);
  keyEvent(SDLK_w, false);
  keyEvent(SDLK_s, false);
  keyEvent(SDLK_LEFT, false);
  frame();
  EXPECT_FLOAT_EQ(t->input().axis("Horizontal"), 0);
  EXPECT_FALSE(t->input().key('w'));
}

// Space holds Jump until its key goes up, while q taps GunChange: q is never released here, yet
// the control is let go after one frame.
TEST_F(Inputs, ControlKeysHoldOrTapTheirTouchControls) {
  auto& jump = control(kits::touch::control::Jump);
  auto& change = control(kits::touch::control::GunChange);
  keyEvent(SDLK_SPACE, true);
  frame();
  EXPECT_TRUE(jump.held());
  EXPECT_TRUE(t->input().key(key::Space));
  keyEvent(SDLK_SPACE, false);
  frame();
  EXPECT_FALSE(jump.held());
  keyEvent(SDLK_q, true);
  frame();
  EXPECT_TRUE(change.wentDown());
  EXPECT_EQ(change.pressCount(), 1);
  frame();
  EXPECT_FALSE(change.held()) << "a tap lasts one frame";
  // One wheel notch is another tap of GunChange, taking its press count from 1 to 2.
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -1;
  send(wheel);
  frame();
  EXPECT_EQ(change.pressCount(), 2);
}

// The engine codes are the digits' ASCII values, such as 55 for '7'.
TEST_F(Inputs, DigitKeysAreTappedAsEngineKeyCodes) {
  for (auto [sdl, code] : {std::pair{SDLK_7, 55}, {SDLK_8, 56}, {SDLK_9, 57}, {SDLK_0, 48}}) {
    keyEvent(sdl, true);
    frame();
    EXPECT_TRUE(t->input().keyDown(code)) << code;
    keyEvent(sdl, false);
    frame();
    EXPECT_FALSE(t->input().key(code)) << code;
  }
}

// The first click lands on empty screen, away from the button at (100, 100), and holds Fire. The
// second lands on the button and belongs to the mouse pointer, so Fire's count stays at 1.
TEST_F(Inputs, LeftClickOnNoWidgetFiresAndOnAWidgetIsAPointer) {
  auto& fire = control(kits::touch::control::Fire);
  GameObject& o = t->createObject("Button");
  o.setPosition({100, 100, 0});
  auto& b = o.addComponent<Button>();
  mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, {640, 360});
  frame();
  EXPECT_TRUE(fire.held());
  EXPECT_TRUE(t->input().key(key::Mouse0));
  mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, {640, 360});
  frame();
  EXPECT_FALSE(fire.held());
  mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, {100, 100});
  frame();
  EXPECT_EQ(t->pointers().heldBy(InputBridge::kMousePointer), &o) << "y flipped: the press lands on the button";
  EXPECT_TRUE(bridge.held().count(&o));
  EXPECT_EQ(fire.pressCount(), 1);
  mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, {100, 100});
  frame();
  EXPECT_EQ(b.pressCount(), 1);
}

// Motion adds up within a frame: two events of (10, -4) make (20, -8). SDL's y grows downwards, so
// the vertical look comes out as +8.
TEST_F(Inputs, RightButtonHeldTurnsMotionIntoOneFrameOfLook) {
  mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, {640, 360});
  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.xrel = 10;
  m.motion.yrel = -4;
  send(m);
  send(m);
  frame();
  EXPECT_FLOAT_EQ(t->input().axis("Mouse X"), 20 * InputBridge::kLookPerPixel);
  EXPECT_FLOAT_EQ(t->input().axis("Mouse Y"), 8 * InputBridge::kLookPerPixel) << "moving up looks up";
  frame();
  EXPECT_FLOAT_EQ(t->input().axis("Mouse X"), 0) << "no motion, no look";
  mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, {640, 360});
  // The same motion is sent again with the button up, so only the button's state can explain the
  // different result.
  send(m);
  frame();
  EXPECT_FLOAT_EQ(t->input().axis("Mouse X"), 0) << "plain motion does not look";
}

TEST_F(Inputs, FingersArePointersOfTheirOwn) {
  GameObject& o = t->createObject("Button");
  o.setPosition({200, 600, 0});
  auto& b = o.addComponent<Button>();
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 77;
  // SDL gives finger positions as fractions of the window. A y of 120/720 from the top is 600 from
  // the bottom, where the button stands.
  f.tfinger.x = 200.0f / 1280;
  f.tfinger.y = 120.0f / 720;  // from the top
  send(f);
  frame();
  // The engine sees pointer 1, not SDL's finger id 77, so the bridge hands out its own pointer
  // numbers.
  EXPECT_EQ(t->pointers().heldBy(1), &o);
  // The event is reused with its id and position unchanged, so the release belongs to the same
  // finger and lands on the same button.
  f.type = SDL_FINGERUP;
  send(f);
  frame();
  EXPECT_EQ(b.pressCount(), 1);
}

// No key-up is sent for shift or d, so the focus event alone has to release the control and bring
// the axis back to 0.
TEST_F(Inputs, FocusLossLetsGoOfEverything) {
  auto& run = control(kits::touch::control::Run);
  keyEvent(SDLK_LSHIFT, true);
  keyEvent(SDLK_d, true);
  frame();
  // Shows that Run was really held; without this the later check could pass for a key that did
  // nothing.
  ASSERT_TRUE(run.held());
  SDL_Event w{};
  w.type = SDL_WINDOWEVENT;
  w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  send(w);
  frame();
  EXPECT_FALSE(run.held());
  EXPECT_FLOAT_EQ(t->input().axis("Horizontal"), 0);
}

// Checks the table both ways: a binding may name only a control in this set, and each control in
// the set needs at least one key.
TEST(KeyTable, EachKeyOnceAndEveryControlNameIsTheKits) {
  // Fire is the left mouse button's.
  const std::set<std::string_view> controls{
      kits::touch::control::Zoom,  kits::touch::control::GunChange,
      kits::touch::control::GunPickup, kits::touch::control::GunDrop, kits::touch::control::Jump,
      kits::touch::control::Reload,   kits::touch::control::Run,   kits::touch::control::Crouch,
      kits::touch::control::Gernade};
  std::set<SDL_Keycode> keys;
  std::set<std::string_view> used;
  for (const KeyBinding& b : keyBindings()) {
    // insert reports false in second when the key is already in the set, which exposes a
    // duplicate.
    EXPECT_TRUE(keys.insert(b.sdl).second) << "key " << b.sdl << " bound twice";
    if (!b.control.empty()) {
      EXPECT_TRUE(controls.count(b.control)) << b.control;
      used.insert(b.control);
    }
  }
  // The names in used were each checked against controls above, so equal sizes mean that no
  // control is left without a key.
  EXPECT_EQ(used.size(), controls.size()) << "every button control has a key (movement has the axes)";
  EXPECT_EQ(bindingFor(SDLK_F12), nullptr);
}

class PauseKeys : public ::testing::Test {
 protected:
  // Makes a button whose click calls the operation op on the GameManager. The target and the
  // operation name together mark it as pause or resume.
  Button& bound(const std::string& op) {
    GameObject& o = t->createObject(op);
    auto& b = o.addComponent<Button>();
    b.onClick.push_back({Ref<Component>(gm), op, {}});
    return b;
  }
  // Runs before each test body, so bound() has a GameManager to point at.
  void SetUp() override { gm = &t.make<GameManager>("GameManager"); }
  fl::test::TestEngine t;
  GameManager* gm = nullptr;
};

// With both buttons up, only pause is pressed. Once pause is inactive the press goes to resume,
// and when resume is not interactable either, nothing is left to press and the call returns false.
TEST_F(PauseKeys, PressesPauseWhenItIsUpElseResume) {
  Button& pause = bound("btn_pause");
  Button& resume = bound("btn_resume");
  EXPECT_TRUE(pressPauseOrResume(*t));
  EXPECT_EQ(pause.pressCount(), 1);
  EXPECT_EQ(resume.pressCount(), 0);
  pause.gameObject().setActive(false);
  EXPECT_TRUE(pressPauseOrResume(*t));
  EXPECT_EQ(resume.pressCount(), 1);
  resume.interactable = false;
  EXPECT_FALSE(pressPauseOrResume(*t));
}

// The operation name matches, but the target is a Button and not a GameManager, so the name alone
// must not count.
TEST_F(PauseKeys, AButtonOfAnotherClassIsNotThePause) {
  GameObject& o = t->createObject("Other");
  auto& target = o.addComponent<Button>();
  auto& b = o.addComponent<Button>();
  b.onClick.push_back({Ref<Component>(&target), "btn_pause", {}});
  EXPECT_FALSE(pressPauseOrResume(*t));
}

}  // namespace
}  // namespace fl::window
