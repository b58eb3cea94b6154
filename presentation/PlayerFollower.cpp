/*
 * Makes a character walk towards its target and play a matching clip. Each fixed step measures the
 * distance, then either walk() turns and moves the character or stand() decides whether it has
 * arrived. The two are linked by isNear: stand() sets it, and while it is set no step walks.
 */
#include "presentation/PlayerFollower.h"

#include <charconv>

#include "platform/engine/ClassBuilder.h"

namespace {
// Shortest text that reads back as the same float ("10", "9.8").
std::string numberText(float f) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}
}  // namespace

void PlayerFollower::play(const std::string& clip, fl::WrapMode mode) {
  auto& anim = self().requireComponent<fl::Animation>();
  anim.clip = clip;
  anim.wrapMode = mode;
  anim.play();
}

void PlayerFollower::start() {
  controller = self().getComponent<fl::CharacterMover>();
  play(Idle, fl::WrapMode::Loop);
}

void PlayerFollower::fixedUpdate() {
  const float d = fl::Vec3::distance(targetPlayer->position(), self().position());
  log().info("Distance: " + numberText(d));
  // Beyond followRange this also goes to stand(), which returns at once there if d exceeds
  // kNearDistance, leaving the last clip as it was.
  if (d <= static_cast<float>(followRange) && d > kStopDistance && !isNear) walk();
  else stand(d);
}

void PlayerFollower::stand(float d) {
  if (d > kNearDistance) return;
  isNear = true;
  play(Idle, fl::WrapMode::Once);
}

void PlayerFollower::walk() {
  const float dt = time().frameDelta();
  fl::Vec3 toPlayer = targetPlayer->position() - self().position();
  // Flattened so that a height difference does not tilt the heading.
  toPlayer.y = 0.0f;
  // Turns by a fraction of the remaining angle, so the turn eases out.
  self().setRotation(fl::Quat::slerp(self().rotation(), fl::Quat::lookRotation(toPlayer), dt * kTurnRate));
  log().info("InSide Outer IF");
  if (controller->isGrounded()) {
    log().info("Inside Inner IF");
    moveDirection = (self().rotation() * fl::Vec3{0.0f, 0.0f, 10.0f}) * maxForwardSpeed;
  }
  // The field keeps its value between steps, so fall speed builds up in the air until a grounded
  // step overwrites it.
  moveDirection.y -= gravity * dt;
  controller->move(moveDirection * dt);
  play(Walk, fl::WrapMode::Once);
}

FL_CLASS(PlayerFollower, "PlayerFollower") {
  c.field("targetPlayer", &PlayerFollower::targetPlayer)
      .field("followRange", &PlayerFollower::followRange)
      .field("maxForwardSpeed", &PlayerFollower::maxForwardSpeed)
      .field("gravity", &PlayerFollower::gravity)
      .field("Idle", &PlayerFollower::Idle)
      .field("Walk", &PlayerFollower::Walk)
      .field("controller", &PlayerFollower::controller)
      .field("moveDirection", &PlayerFollower::moveDirection)
      .field("isNear", &PlayerFollower::isNear);
}
