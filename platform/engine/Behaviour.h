// Base of the game's behaviours and the kits' components: the engine
// services at hand, routines, delayed calls and tweens.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Template.h"
#include "platform/engine/Tween.h"
#include "platform/engine/Widgets.h"
#include "platform/store/Store.h"

namespace fl {

class Behaviour : public Component {
 protected:
  Time& time() const { return engine().time(); }
  DebugLog& log() const { return engine().log(); }
  store::Store& store() const { return engine().store(); }
  Random& random() const { return engine().random(); }
  SceneManager& scenes() const { return engine().scenes(); }
  Input& input() const { return engine().input(); }
  Services& services() const { return engine().services(); }
  GameObject& self() const { return gameObject(); }

  void startRoutine(std::string name, Routine r) { engine().scheduler().startRoutine(*this, std::move(name), std::move(r)); }
  void stopRoutine(std::string_view name) { engine().scheduler().stopRoutine(*this, name); }
  void invoke(std::string op, double delay) { engine().scheduler().invoke(*this, std::move(op), delay); }
  void invokeRepeating(std::string op, double delay, double interval) {
    engine().scheduler().invokeRepeating(*this, std::move(op), delay, interval);
  }
  void cancelInvoke(std::string_view op = {}) { engine().scheduler().cancelInvoke(*this, op); }
  // Calls fn once after delay seconds of scaled time; it ends only with this
  // behaviour (not when its object is deactivated).
  void after(double delay, std::function<void()> fn) { engine().scheduler().after(*this, delay, std::move(fn)); }

  // Tweens on the scaled clock; each ends with this behaviour and with its target.
  TweenBuilder tweenScale(GameObject& target, Vec3 to, double duration);
  TweenBuilder tweenLocalY(GameObject& target, float to, double duration);
  TweenBuilder tweenFill(Image& target, float to, double duration);
  TweenBuilder tweenAlpha(Image& target, float to, double duration);
  int killTweens(const Handled& target) { return engine().scheduler().killTweens(target.handle()); }

  void destroy(GameObject& o) { engine().destroy(o); }
  GameObject& instantiate(const TemplateRef& t) { return engine().instantiate(t); }
  GameObject& instantiate(const TemplateRef& t, Vec3 p, Quat r) { return engine().instantiate(t, p, r); }
};

}  // namespace fl
