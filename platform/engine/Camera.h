// A camera: where the 3-D view is seen from. The view uses the first
// enabled camera, in scene order, whose object is active, so switching the
// player's camera for the car's is a matter of activating objects.
#pragma once

#include "platform/engine/Component.h"

namespace fl {

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.1f;
  float farClip = 500;
  Color background = Color{0.45f, 0.62f, 0.82f, 1};
};

// The camera the view uses now, or null.
Camera* activeCamera(Engine& engine);

}  // namespace fl
