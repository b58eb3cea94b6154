// A character that walks up to the player and then stays: each physics step
// it walks toward `targetPlayer` while the player is within `followRange`
// and more than 3 units away, until the first step in which the player is
// within 5 units without it walking (normally: it has come within 3 units).
// From then on (`isNear`) it only plays Idle whenever the player is within
// 5 units.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Media.h"
#include "platform/engine/Physics.h"

class PlayerFollower : public fl::Behaviour {
 public:
  static constexpr float kStopDistance = 3.0f;  // walks only while farther than this
  static constexpr float kNearDistance = 5.0f;  // idles (and becomes near) within this
  static constexpr float kTurnRate = 10.0f;     // slerp factor per second

  fl::Ref<fl::GameObject> targetPlayer;
  int followRange = 20;
  float maxForwardSpeed = 6.0f;
  float gravity = 20.0f;
  std::string Idle, Walk;  // clip names of the own Animation
  fl::Ref<fl::CharacterMover> controller;
  fl::Vec3 moveDirection{};
  bool isNear = false;

  void start() override;
  void fixedUpdate() override;

 private:
  void stand(float distance);
  void walk();
  void play(const std::string& clip, fl::WrapMode mode);
};
