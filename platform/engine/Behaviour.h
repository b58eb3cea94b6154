// Base of the game's behaviours and the kits' components: what a behaviour
// may use, and nothing more. The services (time, log, store, random, scenes,
// input, settings, platform services), finding objects, making and
// destroying them, routines, delayed calls, one-shot timers and tweens. The
// clock, the log and the settings come with this header; the other services
// are declared only: include the header of the one a behaviour uses
// (platform/engine/SceneManager.h, platform/store/Store.h, ...). The engine
// itself stays out of reach unless its header is included.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"

namespace fl {

namespace store {
class Store;
}
class Image;
class Input;
class Random;
class SceneManager;
class Services;
class TemplateRef;

class Behaviour : public Component {
 protected:
  Time& time() const;
  DebugLog& log() const;
  store::Store& store() const;
  Random& random() const;
  SceneManager& scenes() const;
  Input& input() const;
  Services& services() const;
  Settings& settings() const;
  GameObject& self() const { return gameObject(); }

  // Finding objects, in scene order (surviving objects first).
  GameObject* findWithTag(std::string_view tag) const;  // first active object with the tag
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  template <class T>
  std::vector<T*> findObjectsOfType() const {  // live, active or not
    std::vector<T*> out;
    for (Component* c : instancesOf(classInfoOf<T>())) out.push_back(static_cast<T*>(c));
    return out;
  }
  // First instance whose object is active in the hierarchy and which is enabled.
  template <class T>
  T* findObjectOfType() const {
    for (Component* c : instancesOf(classInfoOf<T>()))
      if (c->isActiveAndEnabled()) return static_cast<T*>(c);
    return nullptr;
  }

  // Making and destroying objects.
  GameObject& instantiate(const TemplateRef& t);
  GameObject& instantiate(const TemplateRef& t, Vec3 p, Quat r);
  void destroy(GameObject& o);  // at the end of the frame
  void dontDestroyOnLoad(GameObject& o);

  // Routines, delayed calls of an operation by name, and one-shot timers.
  void startRoutine(std::string name, Routine r);
  void stopRoutine(std::string_view name);
  void invoke(std::string op, double delay);
  void invokeRepeating(std::string op, double delay, double interval);
  void cancelInvoke(std::string_view op = {});
  // Calls fn once after delay seconds of scaled time; it ends only with this
  // behaviour (not when its object is deactivated).
  void after(double delay, std::function<void()> fn);

  // Tweens on the scaled clock; each ends with this behaviour and with its target.
  TweenBuilder tweenScale(GameObject& target, Vec3 to, double duration);
  TweenBuilder tweenLocalY(GameObject& target, float to, double duration);
  TweenBuilder tweenFill(Image& target, float to, double duration);
  TweenBuilder tweenAlpha(Image& target, float to, double duration);
  int killTweens(const Handled& target);

 private:
  std::vector<Component*> instancesOf(const ClassInfo& cls) const;
};

}  // namespace fl
