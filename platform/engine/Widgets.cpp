/*
 * Turns button presses into operation calls and registers the widgets' fields. A binding is
 * checked against the class registry and resolved to a component when it is set; a press later
 * runs the bindings in order through the engine, by operation name. Rectangles are computed from
 * the object's position and scale at each call, not stored.
 */
#include "platform/engine/Widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"

FL_ENUM_NAMES(fl::FillMethod, "None", "Horizontal", "Vertical", "Radial");
FL_ENUM_NAMES(fl::TextAlign, "Left", "Center", "Right");

namespace fl {

// The target component is written as its object plus its class name, the pair from which fromValue
// finds it again.
Value FieldTraits<ButtonBinding>::toValue(const ButtonBinding& b) {
  Value::Dict d;
  d.emplace_back("target", b.target.valid() ? Value(Ref<GameObject>(&b.target->gameObject())) : Value());
  d.emplace_back("type", b.target.valid() ? Value(b.target->className()) : Value());
  d.emplace_back("op", b.op);
  if (!b.arg.isNull()) d.emplace_back("arg", b.arg);
  return d;
}

void FieldTraits<ButtonBinding>::hash(StateHash& h, const ButtonBinding& b) {
  hashComponent(h, b.target.get());
  h.text(b.op);
  hashValue(h, b.arg);
}

void FieldTraits<ButtonBinding>::check(const Value& v) {
  // member() returns null for a value that is not a dict, so these lookups can come before the
  // isDict() test.
  const Value* target = v.member("target");
  const Value* type = v.member("type");
  const Value* op = v.member("op");
  if (!v.isDict() || !target || !type || !op)
    throw BadValue("a binding is {\"target\": {\"ref\": id}, \"type\": class, \"op\": name[, \"arg\": value]}");
  detail::checkObjectRef(*target);
  const ClassInfo* cls = ClassRegistry::instance().find(type->asString());
  if (!cls) throw BadValue("binding to unknown class " + type->asString());
  const OpInfo* info = cls->findOp(op->asString());
  if (!info) throw BadValue("class " + cls->name + " has no operation named " + op->asString());
  const Value* arg = v.member("arg");
  // A null arg counts as none. As a binding holds at most one argument, an operation with two
  // parameters is always refused below.
  size_t given = (arg && !arg->isNull()) ? 1 : 0;
  if (info->params.size() != given)
    throw BadValue("binding to " + cls->name + "." + info->signature() + " needs " +
                   std::to_string(info->params.size()) + " argument(s), has " + std::to_string(given));
  if (given && !(arg->isNumber() || arg->isString())) throw BadValue("a binding argument is an int, float or string");
  for (const auto& [k, _] : v.asDict())
    if (k != "target" && k != "type" && k != "op" && k != "arg") throw BadValue("unknown binding member \"" + k + "\"");
}

void FieldTraits<ButtonBinding>::fromValue(ButtonBinding& out, const Value& v, const SetContext& ctx) {
  check(v);
  // The lookups that can fail come before the first assignment, so a refused binding leaves out as
  // it was.
  Ref<GameObject> obj = detail::objectOf(*v.member("target"), ctx);
  if (!obj) throw BadValue("binding without a target object");
  const std::string& type = v.member("type")->asString();
  Component* c = obj->getComponent(type);
  if (!c) throw BadValue("object '" + obj->name() + "' has no " + type + " for the binding");
  out.target = c;
  out.op = v.member("op")->asString();
  const Value* arg = v.member("arg");
  // A binding without arg clears the one that out held before.
  out.arg = arg ? *arg : Value();
}

std::array<float, 4> RectWidget::rect() const {
  Vec3 p = gameObject().position();
  Vec3 s = gameObject().lossyScale();
  // A mirrored object has a negative scale; the absolute value keeps left below right. With x at
  // 100, size 40, scale 2 and pivot 0.5, w is 80 and the widget spans 60 to 140.
  float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
  float left = p.x - pivot.x * w, bottom = p.y - pivot.y * h;
  return {left, bottom, left + w, bottom + h};
}

bool RectWidget::contains(Vec2 p) const {
  auto r = rect();
  // Edges count as inside, so a point on the shared edge of two touching widgets is in both.
  return p.x >= r[0] && p.x <= r[2] && p.y >= r[1] && p.y <= r[3];
}

// The list is taken by value, so an operation that changes the button's onClick does not disturb
// the loop. A binding whose target is gone is reported and skipped, and the rest still run.
void runBindings(const Component& caller, std::vector<ButtonBinding> list, std::string_view callback) {
  Engine& engine = caller.engine();
  for (const ButtonBinding& b : list) {
    Component* target = b.target.get();
    if (!target) {
      engine.reportError(&caller, callback, "binding to " + b.op + " has no target");
      continue;
    }
    if (b.arg.isNull()) engine.runOperation(*target, b.op);
    else engine.runOperation(*target, b.op, std::span<const Value>(&b.arg, 1));
  }
}

// True means the press ran or was handed over for later, false that the button could not be
// pressed.
bool Button::press() {
  if (!canPress()) return false;
  // A press that reaches a scene before its start-up runs after it.
  if (engine().startsOwed()) {
    // A handle is captured instead of this because the button may be gone by then. The held call
    // enters press() again, so canPress() is tested anew and the press is counted only when it
    // runs.
    engine().runOrHold([self = Ref<Button>(this)] {
      if (Button* b = self.get()) b->press();
    });
    return true;
  }
  // Count and time are set before the bindings run, so the operations they call already see this
  // press.
  ++pressCount_;
  lastPressedAt_ = engine().time().unscaledTime;
  runBindings(*this, onClick, "press");
  return true;
}

void Image::setFillAmount(float f) {
  // std::clamp would pass NaN through, as comparisons with it are false.
  if (std::isnan(f)) f = 0;
  fill_ = std::clamp(f, 0.0f, 1.0f);
}

}  // namespace fl

using namespace fl;

namespace {
// Adds the fields the widget kinds share; each class block below calls it first, so they precede
// the class's own.
template <class T>
void rectFields(ClassBuilder<T>& c) {
  c.field("size", &T::size).field("pivot", &T::pivot).field("layer", &T::layer);
}
}  // namespace

FL_CLASS(Button, "Button") {
  rectFields(c);
  c.field("interactable", &Button::interactable).field("onClick", &Button::onClick).op("press", &Button::press);
}

FL_CLASS(Image, "Image") {
  rectFields(c);
  c.field("sprite", &Image::sprite).field("color", &Image::color).field("fillMethod", &Image::fillMethod);
  // The fill amount is kept in 0..1 by its setter, so the field goes through it.
  FieldInfo f;
  f.name = "fillAmount";
  f.kind = "float";
  f.get = [](const Component* comp) { return Value(static_cast<const Image*>(comp)->fillAmount()); };
  f.set = [](Component* comp, const Value& v, const SetContext&) { static_cast<Image*>(comp)->setFillAmount(v.asFloat()); };
  // Only the kind is checked here: 1.5 passes, and the setter then limits it to 1.
  f.check = [](const Value& v) { (void)v.asFloat(); };
  c.rawField(std::move(f));
}

FL_CLASS(Text, "Text") {
  rectFields(c);
  c.field("text", &Text::text).field("color", &Text::color).field("fontSize", &Text::fontSize)
      .field("align", &Text::align).field("clock", &Text::clock).field("caption", &Text::caption);
}
