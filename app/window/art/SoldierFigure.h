// The enemy soldier as the player sees it: helmet, head, body, arms, legs
// and a rifle in boxes, posed from what the shooter kit says it does:
// walking (legs and arms swing with the ground it covers), aiming (the
// rifle comes up to the shoulder once it is alerted), firing (a kick),
// flinching when a round takes hit points and falling when it dies.
#pragma once

#include "app/window/art/Figure.h"

namespace fl::window {

struct SoldierPose {
  float walkPhase = 0;  // radians; the legs swing with its sine
  float stride = 0;     // 0 standing still .. 1 a full stride
  float aim = 0;        // 0 rifle low .. 1 at the shoulder
  float flinch = 0;     // 0 .. 1 jolted back by a hit
  float kick = 0;       // 0 .. 1 just fired
  float fall = 0;       // 0 standing .. 1 lying on its back
};

// The figure in the soldier's frame: origin at the middle of its 1.8 m
// body, +y up, +z the way it faces.
void soldierFigure(Figure& out, const Mat4& frame, const SoldierPose& pose, Color uniform);

// What one soldier did in the frames seen so far, turned into its pose.
class SoldierMotion {
 public:
  struct Seen {
    Vec3 position;
    Quat rotation;
    float hitPoints = 0;
    int shotsFired = 0;
    bool alerted = false;
    bool limp = false;  // dead: the kit has laid the body down
    double now = 0;     // scaled game seconds
  };
  // The pose at this frame; frame() is where to draw it from.
  SoldierPose update(const Seen& s);
  // Position and rotation of the standing body (while it falls and lies,
  // the one it had when it died).
  Vec3 position() const { return position_; }
  Quat rotation() const { return rotation_; }

  static constexpr float kFallSeconds = 0.6f;
  static constexpr float kFlinchSeconds = 0.3f;
  static constexpr float kKickSeconds = 0.12f;

 private:
  bool started_ = false;
  Vec3 position_;
  Quat rotation_;
  double lastTime_ = 0;
  float hitPoints_ = 0;
  int shots_ = 0;
  double hitAt_ = -1e9, shotAt_ = -1e9, diedAt_ = -1;
  SoldierPose pose_;
};

}  // namespace fl::window
