// Gives a level's PlayerFollower its target. The player is copied from a
// template when the mission starts, so no scene reference can name it:
// this behaviour, listed before the follower on the same object, looks for
// the active object tagged `playerTag` at each physics step and frame while
// the follower has no live target. The follower is kept switched off while
// there is no player (scene: "enabled": false), so it neither errs nor
// walks; once a player is found it is set as the target and the follower is
// switched on.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"

class PlayerFollower;

class PlayerFollowerTarget : public fl::Behaviour {
 public:
  fl::Ref<PlayerFollower> follower;
  std::string playerTag = "Player";

  void start() override { bind(); }
  void fixedUpdate() override { bind(); }
  void update() override { bind(); }

 private:
  void bind();
};
