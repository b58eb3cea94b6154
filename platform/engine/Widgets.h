// User-interface widgets. Positions are their object's position, in screen
// pixels from the bottom-left corner; size is the widget's extent around
// that point (pivot at the centre unless set otherwise).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Value.h"

namespace fl {

// What a press runs: an operation of a component, by name, with an
// optional argument (int, float or string).
struct ButtonBinding {
  Ref<Component> target;
  std::string op;
  Value arg;  // null: no argument
};

template <>
struct FieldTraits<ButtonBinding> {
  static constexpr const char* kind = "binding";
  static Value toValue(const ButtonBinding& b);
  static void hash(StateHash& h, const ButtonBinding& b);
  static void check(const Value& v);
  static void fromValue(ButtonBinding& out, const Value& v, const SetContext& ctx);
};

// Runs bindings in order, each guarded as a press is: a binding without a
// target, or one whose operation fails, ends only itself with one error line
// naming `caller` and `callback`. It runs a copy, so a binding may change
// the list (or destroy its owner's scene) safely.
void runBindings(const Component& caller, std::vector<ButtonBinding> list, std::string_view callback);

// Which edge of its container a widget keeps its distance to when the
// display has another shape, per axis (x, y): Auto by the third of the
// container it lies in (ScreenLayout), Start the left or bottom edge, End
// the right or top edge, Middle the centre line.
enum class Anchor : std::uint8_t { Auto, Start, Middle, End };

class RectWidget : public Component {
 public:
  Vec2 size{100, 40};
  Vec2 pivot{0.5f, 0.5f};
  int layer = 0;  // draw order among overlapping widgets; higher on top
  std::array<Anchor, 2> anchor{Anchor::Auto, Anchor::Auto};
  // Screen rectangle: left, bottom, right, top.
  std::array<float, 4> rect() const;
  bool contains(Vec2 p) const;
};

class Button : public RectWidget {
 public:
  bool interactable = true;
  std::vector<ButtonBinding> onClick;

  // Runs the bindings in order, guarded one by one. Refused (false) when the
  // object is not active in the hierarchy, or the button or its press
  // handling is off.
  bool press();
  bool canPress() const { return interactable && isActiveAndEnabled(); }
  int pressCount() const { return pressCount_; }
  double lastPressedAt() const { return lastPressedAt_; }

 private:
  int pressCount_ = 0;
  double lastPressedAt_ = -1;
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

class Image : public RectWidget {
 public:
  Sprite sprite;
  Color color = Color::white();
  FillMethod fillMethod = FillMethod::None;

  float fillAmount() const { return fill_; }
  void setFillAmount(float f);  // kept in 0..1
  void setAlpha(float a) { color.a = a; }

 private:
  float fill_ = 1;
};

enum class TextAlign { Left, Center, Right };

class Text : public RectWidget {
 public:
  std::string text;
  Color color = Color::white();
  int fontSize = 24;
  TextAlign align = TextAlign::Center;
  // Drawn as minutes and seconds ("4:51" for "291"); the text itself keeps
  // the whole number of seconds that the game writes and reads.
  bool clock = false;
  // A small title drawn over the label while it shows something.
  std::string caption;
};

}  // namespace fl
