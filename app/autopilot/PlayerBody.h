// The player as the autopilot reads it (never writes): the shooter kit's
// player on foot or the vehicle kit's car, where it stands, where its eyes
// are and where they look, and its hit points.
#pragma once

#include <optional>

#include "app/autopilot/NavGrid.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "platform/kits/shooter/ShooterPlayer.h"
#include "platform/kits/vehicle/CarController.h"

namespace fl::app::autopilot {

struct PlayerBody {
  Ref<GameObject> object;
  Ref<kits::ShooterPlayer> shooter;  // on foot
  Ref<kits::CarController> car;      // driving

  // The active player in the scene (on foot first, then a car); empty when
  // none is placed yet.
  static PlayerBody find(Engine& engine);

  bool present() const { return object.valid() && object->activeInHierarchy() && !object->destroyed(); }
  bool driving() const { return car.valid(); }
  Vec3 position() const { return object->position(); }
  Vec2 ground() const { return {position().x, position().z}; }
  // The eyes and the way they look: where the shooter kit's shots leave
  // from, else the body's camera, else its own facing from a head's height.
  Vec3 eye() const;
  Vec3 lookDirection() const;
  float yaw() const;                  // degrees, 0 along +z, 90 along +x
  std::optional<float> pitch() const;  // degrees up; nullopt when the view cannot tilt
  BodyShape shape() const;
  int layer() const;
  float health() const;  // fraction of the maximum, 1 for a car
  float speed() const;   // the car's forward speed; 0 on foot
};

float yawOf(Vec3 direction);
float pitchOf(Vec3 direction);

}  // namespace fl::app::autopilot
