/*
 * Drives the player on foot: update runs the attached frame steps, then turns one set of commands
 * into looking, moving, placing the view and working the arsenal. look and move only record pitch
 * and crouching; placeView turns them into the poses of camera and gun, from which aimOrigin and
 * aimDirection then read. awake has to find those two children before start equips a weapon. At 0
 * hit points the commands stop, but the frame steps go on.
 */
#include "platform/kits/shooter/ShooterPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Media.h"
#include "platform/engine/Physics.h"
#include "platform/kits/GroundPlane.h"
#include "platform/kits/shooter/Amount.h"
#include "platform/kits/shooter/Grenade.h"
#include "platform/kits/shooter/ShotEffects.h"

namespace fl::kits {

namespace {
constexpr float kEyeHeight = 0.7f;       // above the object's position, without a camera
constexpr float kChestHeight = 0.3f;     // where soldiers aim, standing
constexpr float kSinkSpeed = 3;          // metres per second the view sinks or rises
constexpr float kPlayerTerminalSpeed = 50;     // the fastest fall
constexpr float kFallenOutAt = -60;      // below this height the player is lost
constexpr float kThrowLift = 3;          // upward speed added to a throw

// Searches depth first, a child before its own children and those before the next sibling; the
// object itself is not tested, and null means no match.
GameObject* taggedBelow(GameObject& o, std::string_view tag) {
  for (const auto& child : o.children()) {
    if (child->compareTag(tag)) return child.get();
    if (GameObject* found = taggedBelow(*child, tag)) return found;
  }
  return nullptr;
}
}  // namespace

// At 90 of 100 a heal of 25 gives 100, while 120 stays 120. It also works at 0 hit points, after
// which alive() is true again.
void ShooterPlayer::Heal(float amount, bool hungerThirst) {
  requireAmount(amount, "a heal");
  if (hungerThirst) {
    hunger = std::min(kMaxMeter, hunger + amount);
    thirst = std::min(kMaxMeter, thirst + amount);
    return;
  }
  // Never lowers a player who already stands above the maximum.
  if (hitPoints < maxHitPoints) hitPoints = std::min(maxHitPoints, hitPoints + amount);
}

void ShooterPlayer::TakeDamage(float amount) {
  requireAmount(amount, "damage");
  // A player already at 0 records no further hits.
  if (amount == 0 || hitPoints <= 0) return;
  hitPoints = std::max(0.0f, hitPoints - amount);
  ShotEffects::of(engine()).add(ShotEffectKind::PlayerHit, self().position(), time().time);
}

void ShooterPlayer::awake() {
  // A camera on the player's own object could not tilt without tipping the body.
  Camera* cam = self().getComponentInChildren<Camera>();
  if (cam && &cam->gameObject() != &self()) {
    camera_ = cam;
    // The rest pose: placeView works out each frame's position from it instead of adding to the
    // last, so nothing drifts.
    cameraHome_ = cam->gameObject().localPosition();
    baseFieldOfView_ = cam->fieldOfView;
  }
  if (GameObject* gun = taggedBelow(self(), "GunParent")) {
    gunParent_ = gun;
    gunHome_ = gun->localPosition();
    arsenal_.attach(*gun);
  }
}

// Here, not at creation: the level set-up marks the bought weapons as owned
// after it has placed the player.
void ShooterPlayer::start() { arsenal_.equip(); }

void ShooterPlayer::update() {
  // Comes before the checks for life and pause, so attached steps also run for a dead player and
  // in a paused game; any change they make to the hit points counts in this same frame.
  frameStart.run("update", *this);
  if (!alive()) return;
  const float dt = time().frameDelta();
  if (dt <= 0) return;  // paused
  const PlayerCommands c = controls_.read(engine());
  look(c.look);
  move(c, dt);
  placeView(dt);  // before the weapons, so shots leave along this frame's view
  act(c, dt);
}

void ShooterPlayer::look(Vec2 swipe) {
  // Zoomed in, the same swipe turns the view less, so aiming stays steady.
  float scale = lookSpeed;
  // With a normal view of 60 degrees and a zoomed one of 20, a look speed of 2 drops to about 0.67
  // degrees per unit.
  if (Weapon* w = arsenal_.current(); w && arsenal_.zoomed() && baseFieldOfView_ > 0)
    scale *= std::clamp(w->zoomFieldOfView / baseFieldOfView_, 0.05f, 1.0f);
  if (swipe.x != 0) self().setRotation(Quat::angleAxis(swipe.x * scale, Vec3::up()) * self().rotation());
  // The body turns at once, but pitch is only stored here for placeView. Taking the limit's
  // absolute value keeps the clamp's bounds in order.
  pitch_ = std::clamp(pitch_ + swipe.y * scale, -std::fabs(pitchLimit), std::fabs(pitchLimit));
  // The clamp lets NaN through, and as pitch_ builds on itself it would never recover.
  if (!std::isfinite(pitch_)) pitch_ = 0;
}

void ShooterPlayer::move(const PlayerCommands& c, float dt) {
  auto* mover = self().getComponent<CharacterMover>();
  if (!mover || !mover->isActiveAndEnabled()) return;
  if (c.crouch) crouching_ = !crouching_;
  // Running wins over a crouch pressed in the same frame.
  if (c.run) crouching_ = false;
  // grounded_ comes from the previous frame's move, as this frame's has not happened yet.
  if (c.jump && grounded_) {
    verticalSpeed_ = jumpSpeed;
    crouching_ = false;
  }
  Vec3 wish = groundDirection(self().right()) * c.move.x + groundDirection(self().forward()) * c.move.y;
  // Stick fully forward and sideways gives a length of about 1.41, cut to 1 so that diagonals are
  // no faster; a gentle push stays slow.
  if (wish.lengthSquared() > 1) wish = wish.normalized();
  const float speed = crouching_ ? crouchSpeed : (c.run ? runSpeed : walkSpeed);
  // Applies on the ground too, so a standing player is still moved slightly downwards: 0.008
  // metres in a 0.02 frame at a gravity of 20.
  verticalSpeed_ = std::max(-kPlayerTerminalSpeed, verticalSpeed_ - gravity * dt);
  const MoveOutcome out = mover->move(wish * (speed * dt) + Vec3::up() * (verticalSpeed_ * dt));
  grounded_ = out.grounded;
  // Without this, speed would build up while standing, and stepping off a ledge would begin at
  // full fall. Upward speed is left alone, so a jump is not cancelled while the ground still
  // counts as touched.
  if (grounded_ && verticalSpeed_ < 0) verticalSpeed_ = 0;
  if (out.hitAbove && verticalSpeed_ > 0) verticalSpeed_ = 0;
  // Taking all that is left goes through the usual damage path, so the loss is recorded as a hit.
  if (self().position().y < kFallenOutAt) TakeDamage(hitPoints);
}

// Changes of weapon come first, so reload, zoom and fire in the same frame apply to the weapon now
// in hand.
void ShooterPlayer::act(const PlayerCommands& c, float dt) {
  const double now = time().time;
  if (c.change) arsenal_.next();
  if (c.pickUp) arsenal_.pickUp();
  if (c.drop) arsenal_.drop();
  arsenal_.tick(now);
  if (c.reload) arsenal_.reload(now);
  if (c.zoom) arsenal_.toggleZoom();
  if (c.grenade) ThrowGrenade();
  if (c.fire) noteShots(arsenal_.fire(now, dt));
}

// Soldiers compare this time with the last one they heard, so it moves only when a round was
// really fired; an empty trigger pull stays unheard.
void ShooterPlayer::noteShots(int shots) {
  if (shots > 0) lastShotTime_ = time().time;
}

void ShooterPlayer::placeView(float dt) {
  const float target = crouching_ ? std::max(0.0f, crouchDrop) : 0.0f;
  // Moves at a steady speed and stops at the target: the default drop of 0.6 metres takes 0.2
  // seconds. aimPoint uses the same value, so the soldiers' mark sinks along with the view.
  sink_ = sink_ < target ? std::min(target, sink_ + kSinkSpeed * dt) : std::max(target, sink_ - kSinkSpeed * dt);
  const Quat tilt = Quat::euler(-pitch_, 0, 0);
  if (Camera* cam = camera_.get()) {
    cam->gameObject().setLocalRotation(tilt);
    cam->gameObject().setLocalPosition(cameraHome_ - Vec3::up() * sink_);
    Weapon* w = arsenal_.current();
    cam->fieldOfView = arsenal_.zoomed() && w ? w->zoomFieldOfView : baseFieldOfView_;
  }
  if (GameObject* gun = gunParent_.get()) {
    // The gun turns with the view about the eye, not about its own origin,
    // so it keeps its place on screen whichever way the player looks.
    const Vec3 pivot = camera_.get() ? cameraHome_ : gunHome_;
    gun->setLocalRotation(tilt);
    // The gun's offset from the eye is rotated and the sink taken off afterwards, so crouching
    // lowers it straight down whatever the tilt. Without a camera the offset is zero and the gun
    // turns in place.
    gun->setLocalPosition(pivot + tilt * (gunHome_ - pivot) - Vec3::up() * sink_);
  }
}

Vec3 ShooterPlayer::aimOrigin() const {
  if (Camera* cam = camera_.get()) return cam->gameObject().position();
  return self().position() + Vec3::up() * (kEyeHeight - sink_);
}

// Without a camera the pitch is applied first and the body's rotation second, so the tilt is about
// the player's own sideways axis.
Vec3 ShooterPlayer::aimDirection() const {
  if (Camera* cam = camera_.get()) return cam->gameObject().forward();
  return self().rotation() * (Quat::euler(-pitch_, 0, 0) * Vec3::forward());
}

// With the default drop the mark goes from 0.3 metres above the object's position to 0.3 below it.
Vec3 ShooterPlayer::aimPoint() const { return self().position() + Vec3::up() * (kChestHeight - sink_); }

bool ShooterPlayer::SelectWeapon(std::string name) { return arsenal_.select(name); }
void ShooterPlayer::NextWeapon() { arsenal_.next(); }
void ShooterPlayer::Reload() { arsenal_.reload(time().time); }
void ShooterPlayer::ToggleZoom() { arsenal_.toggleZoom(); }
bool ShooterPlayer::PickUpWeapon() { return arsenal_.pickUp(); }
bool ShooterPlayer::DropWeapon() { return arsenal_.drop(); }

bool ShooterPlayer::Fire() {
  // One pull of the trigger: at most one shot, however long since the last.
  Weapon* w = arsenal_.current();
  // Checked first, so a call between two shots changes nothing and returns false.
  if (!w || !alive() || !w->readyAt(time().time)) return false;
  const int shots = arsenal_.fire(time().time, 0);
  noteShots(shots);
  return shots > 0;
}

// Gives the object's name, the one SelectWeapon takes, not the weaponName the readout shows.
std::string ShooterPlayer::CurrentWeapon() const {
  Weapon* w = arsenal_.current();
  return w ? w->gameObject().name() : std::string();
}

bool ShooterPlayer::ThrowGrenade() {
  if (grenades <= 0 || !alive()) return false;
  --grenades;
  const Vec3 dir = aimDirection();
  // Created inactive and switched on at the end, so it does not start with default fuse, blast or
  // velocity.
  GameObject& g = engine().createObject("Grenade", nullptr, false);
  g.setPosition(aimOrigin() + dir * 0.6f);
  auto& grenade = g.addComponent<Grenade>();
  grenade.fuse = grenadeFuse;
  grenade.radius = grenadeRadius;
  grenade.damage = grenadeDamage;
  // A level throw at 14 leaves with 14 forwards and 3 upwards; the player's own movement is not
  // added.
  grenade.velocity = dir * throwSpeed + Vec3::up() * kThrowLift;
  auto& look = g.addComponent<Renderer>();
  look.mesh = MeshShape::Sphere;
  look.size = {0.14f, 0.14f, 0.14f};
  g.setActive(true);
  return true;
}

}  // namespace fl::kits

using fl::kits::ShooterPlayer;

FL_CLASS(ShooterPlayer, "ShooterPlayer") {
  c.field("hitPoints", &ShooterPlayer::hitPoints)
      .field("maxHitPoints", &ShooterPlayer::maxHitPoints)
      .field("hunger", &ShooterPlayer::hunger)
      .field("thirst", &ShooterPlayer::thirst)
      .field("walkSpeed", &ShooterPlayer::walkSpeed)
      .field("runSpeed", &ShooterPlayer::runSpeed)
      .field("crouchSpeed", &ShooterPlayer::crouchSpeed)
      .field("jumpSpeed", &ShooterPlayer::jumpSpeed)
      .field("gravity", &ShooterPlayer::gravity)
      .field("lookSpeed", &ShooterPlayer::lookSpeed)
      .field("pitchLimit", &ShooterPlayer::pitchLimit)
      .field("crouchDrop", &ShooterPlayer::crouchDrop)
      .field("pickupReach", &ShooterPlayer::pickupReach)
      .field("dropTemplate", &ShooterPlayer::dropTemplate)
      .field("grenades", &ShooterPlayer::grenades)
      .field("grenadeDamage", &ShooterPlayer::grenadeDamage)
      .field("grenadeRadius", &ShooterPlayer::grenadeRadius)
      .field("grenadeFuse", &ShooterPlayer::grenadeFuse)
      .field("throwSpeed", &ShooterPlayer::throwSpeed)
      .op("Heal", &ShooterPlayer::Heal)
      .op("TakeDamage", &ShooterPlayer::TakeDamage)
      .op("SelectWeapon", &ShooterPlayer::SelectWeapon)
      .op("NextWeapon", &ShooterPlayer::NextWeapon)
      .op("Fire", &ShooterPlayer::Fire)
      .op("Reload", &ShooterPlayer::Reload)
      .op("ToggleZoom", &ShooterPlayer::ToggleZoom)
      .op("PickUpWeapon", &ShooterPlayer::PickUpWeapon)
      .op("DropWeapon", &ShooterPlayer::DropWeapon)
      .op("ThrowGrenade", &ShooterPlayer::ThrowGrenade)
      .op("CurrentWeapon", &ShooterPlayer::CurrentWeapon);
}
