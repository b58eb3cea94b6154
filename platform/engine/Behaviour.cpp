/*
 * Passes a behaviour's requests on to its engine, and builds the four tweens that need more than a
 * plain call. Scheduler calls also hand over this behaviour, so that the work is tied to it. A
 * tween reads its start value at the call, then gives the scheduler a function that sets the
 * target from a progress factor k. Nothing is stored here.
 */
#include "platform/engine/Behaviour.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Widgets.h"

namespace fl {

Time& Behaviour::time() const { return engine().time(); }
DebugLog& Behaviour::log() const { return engine().log(); }
store::Store& Behaviour::store() const { return engine().store(); }
Random& Behaviour::random() const { return engine().random(); }
SceneManager& Behaviour::scenes() const { return engine().scenes(); }
Input& Behaviour::input() const { return engine().input(); }
Services& Behaviour::services() const { return engine().services(); }
Settings& Behaviour::settings() const { return engine().settings(); }

GameObject* Behaviour::findWithTag(std::string_view tag) const { return engine().findWithTag(tag); }
std::vector<GameObject*> Behaviour::findAllWithTag(std::string_view tag) const { return engine().findAllWithTag(tag); }
std::vector<Component*> Behaviour::instancesOf(const ClassInfo& cls) const { return engine().instancesOf(cls); }

GameObject& Behaviour::instantiate(const TemplateRef& t) { return engine().instantiate(t); }
GameObject& Behaviour::instantiate(const TemplateRef& t, Vec3 p, Quat r) { return engine().instantiate(t, p, r); }
void Behaviour::destroy(GameObject& o) { engine().destroy(o); }
void Behaviour::dontDestroyOnLoad(GameObject& o) { engine().dontDestroyOnLoad(o); }

void Behaviour::startRoutine(std::string name, Routine r) {
  engine().scheduler().startRoutine(*this, std::move(name), std::move(r));
}
void Behaviour::stopRoutine(std::string_view name) { engine().scheduler().stopRoutine(*this, name); }
void Behaviour::invoke(std::string op, double delay) { engine().scheduler().invoke(*this, std::move(op), delay); }
void Behaviour::invokeRepeating(std::string op, double delay, double interval) {
  engine().scheduler().invokeRepeating(*this, std::move(op), delay, interval);
}
void Behaviour::cancelInvoke(std::string_view op) { engine().scheduler().cancelInvoke(*this, op); }
void Behaviour::after(double delay, std::function<void()> fn) {
  engine().scheduler().after(*this, delay, std::move(fn));
}

// Matches by handle, so pass what the tween was started on: the image itself for tweenFill and
// tweenAlpha, the object for tweenScale and tweenLocalY.
int Behaviour::killTweens(const Handled& target) { return engine().scheduler().killTweens(target.handle()); }

TweenBuilder Behaviour::tweenScale(GameObject& target, Vec3 to, double duration) {
  Vec3 from = target.localScale();
  // The function runs after this call has returned, so it holds a Ref and copies instead of the
  // reference parameter.
  Ref<GameObject> t(&target);
  return engine().scheduler().addTween(this, target.handle(), duration, [t, from, to](float k) {
    t->setLocalScale(from + (to - from) * k);
  });
}

// Linear in k: from 2 to 6, k = 0.25 gives 3.
TweenBuilder Behaviour::tweenLocalY(GameObject& target, float to, double duration) {
  float from = target.localPosition().y;
  Ref<GameObject> t(&target);
  return engine().scheduler().addTween(this, target.handle(), duration, [t, from, to](float k) {
    // Read afresh at each step so that x and z changed by others meanwhile are kept; only y
    // belongs to the tween.
    Vec3 p = t->localPosition();
    p.y = from + (to - from) * k;
    t->setLocalPosition(p);
  });
}

TweenBuilder Behaviour::tweenFill(Image& target, float to, double duration) {
  float from = target.fillAmount();
  Ref<Image> t(&target);
  return engine().scheduler().addTween(this, target.handle(), duration,
                                       [t, from, to](float k) { t->setFillAmount(from + (to - from) * k); });
}

// The start alpha is read once, here: from 1 to 0, k = 0.25 sets 0.75, whatever alpha was set in
// between.
TweenBuilder Behaviour::tweenAlpha(Image& target, float to, double duration) {
  float from = target.color.a;
  Ref<Image> t(&target);
  return engine().scheduler().addTween(this, target.handle(), duration,
                                       [t, from, to](float k) { t->setAlpha(from + (to - from) * k); });
}

}  // namespace fl
