#include "platform/engine/Behaviour.h"

namespace fl {

TweenBuilder Behaviour::tweenScale(GameObject& target, Vec3 to, double duration) {
  Vec3 from = target.localScale();
  Ref<GameObject> t(&target);
  return engine().scheduler().addTween(this, target.handle(), duration, [t, from, to](float k) {
    t->setLocalScale(from + (to - from) * k);
  });
}

TweenBuilder Behaviour::tweenLocalY(GameObject& target, float to, double duration) {
  float from = target.localPosition().y;
  Ref<GameObject> t(&target);
  return engine().scheduler().addTween(this, target.handle(), duration, [t, from, to](float k) {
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

TweenBuilder Behaviour::tweenAlpha(Image& target, float to, double duration) {
  float from = target.color.a;
  Ref<Image> t(&target);
  return engine().scheduler().addTween(this, target.handle(), duration,
                                       [t, from, to](float k) { t->setAlpha(from + (to - from) * k); });
}

}  // namespace fl
