/*
 * Gathers one frame's input into a PlayerCommands, taking the axes from the touch kit and the
 * buttons through links kept between frames.
 */
#include "platform/kits/shooter/PlayerControls.h"

#include <algorithm>
#include <cmath>

namespace fl::kits {

namespace {
// std::clamp lets NaN through, so read applies this first.
float finiteOrZero(float v) { return std::isfinite(v) ? v : 0.0f; }
}  // namespace

PlayerCommands PlayerControls::read(Engine& engine) {
  PlayerCommands c;
  const Vec2 move = touch::movement(engine);
  c.move = {std::clamp(finiteOrZero(move.x), -1.0f, 1.0f), std::clamp(finiteOrZero(move.y), -1.0f, 1.0f)};
  const Vec2 look = touch::look(engine);
  // Not clamped: a swipe is a distance covered, not a stick position.
  c.look = {finiteOrZero(look.x), finiteOrZero(look.y)};
  c.fire = fire_.held(engine);
  c.run = run_.held(engine);
  c.jump = jump_.wentDown(engine);
  c.crouch = crouch_.wentDown(engine);
  c.zoom = zoom_.wentDown(engine);
  c.reload = reload_.wentDown(engine);
  c.change = change_.wentDown(engine);
  c.pickUp = pickUp_.wentDown(engine);
  c.drop = drop_.wentDown(engine);
  c.grenade = grenade_.wentDown(engine);
  return c;
}

}  // namespace fl::kits
