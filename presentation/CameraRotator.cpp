#include "presentation/CameraRotator.h"

#include "platform/engine/ClassBuilder.h"
#include "platform/kits/touch/TouchInput.h"

void CameraRotator::update() {
  const float swipe = fl::kits::touch::look(engine()).x;
  const float dt = time().frameDelta();
  if (swipe != 0.0f) {
    // The heading is absolute from yaw, which the idle spin leaves alone; the
    // rotation's x term is 0 for an object turned only about the vertical.
    yaw += swipe * speedTouch + self().rotation().x * dt;
    self().setRotation(fl::Quat::euler(0.0f, -yaw, 0.0f));
  } else {
    self().rotateLocal(fl::Vec3::up(), speedRotator * dt);
  }
}

FL_CLASS(CameraRotator, "CameraRotator") {
  c.field("speedRotator", &CameraRotator::speedRotator)
      .field("speedTouch", &CameraRotator::speedTouch)
      .field("yaw", &CameraRotator::yaw);
}
