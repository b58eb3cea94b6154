// The shooter kit's player, on an object with a CharacterMover (tag
// "Player"): hit points and healing, walking, running, crouching and
// jumping with gravity, looking about, and its weapons (Arsenal) under the
// child tagged "GunParent". A child with a Camera is its eyes: the player
// turns about the vertical with "Mouse X" and the camera (with the gun
// parent) tilts with "Mouse Y".
//
// Every frame: first the steps attached to frameStart (the game's checks),
// then, while it has hit points left and the clock runs, looking, moving
// and the weapons, from the touch-input kit's controls (PlayerControls).
// The operations do what the buttons do, for the driver and front ends.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Template.h"
#include "platform/kits/HookList.h"
#include "platform/kits/shooter/Arsenal.h"
#include "platform/kits/shooter/PlayerControls.h"

namespace fl::kits {

class ShooterPlayer : public Behaviour {
 public:
  float hitPoints = 100;
  float maxHitPoints = 100;
  // Food and drink meters, 0 to 100; a heal from food or drink fills them.
  float hunger = 100;
  float thirst = 100;
  static constexpr float kMaxMeter = 100;

  // Moving, in metres and seconds; looking in degrees.
  float walkSpeed = 4.5f;
  float runSpeed = 7.5f;
  float crouchSpeed = 2;
  float jumpSpeed = 5.5f;  // upward speed of a jump
  float gravity = 20;
  float lookSpeed = 2;     // degrees per unit of "Mouse X" / "Mouse Y"
  float pitchLimit = 80;   // the camera tilts at most this far up or down
  float crouchDrop = 0.6f; // the camera sinks this far when crouching
  // Weapons and grenades.
  float pickupReach = 2.5f;
  TemplateRef dropTemplate;  // what a dropped weapon becomes: carries a WeaponPickup
  int grenades = 3;
  float grenadeDamage = 120;
  float grenadeRadius = 6;
  float grenadeFuse = 2.5f;
  float throwSpeed = 14;

  // An ordinary heal raises hit points up to the maximum; a heal from food
  // or drink (hungerThirst) fills the two meters instead. A negative or
  // non-finite amount is refused.
  void Heal(float amount, bool hungerThirst);
  // Hit points fall by the amount, down to 0. Refused as Heal is.
  void TakeDamage(float amount);

  // Weapons (see Arsenal): select an owned weapon by its object's name,
  // cycle to the next owned one, pull the trigger once, reload, zoom.
  bool SelectWeapon(std::string name);
  void NextWeapon();
  bool Fire();
  void Reload();
  void ToggleZoom();
  bool PickUpWeapon();
  bool DropWeapon();
  bool ThrowGrenade();
  std::string CurrentWeapon() const;

  // Runs first in every frame of the player, before anything else it does.
  HookList<ShooterPlayer&> frameStart;

  // What others read.
  Arsenal& arsenal() { return arsenal_; }
  Camera* eyes() const { return camera_.get(); }
  Vec3 aimOrigin() const;
  Vec3 aimDirection() const;
  Vec3 aimPoint() const;  // where soldiers aim: the chest, lower when crouching
  float pitch() const { return pitch_; }
  bool crouching() const { return crouching_; }
  bool grounded() const { return grounded_; }
  float verticalSpeed() const { return verticalSpeed_; }
  double lastShotTime() const { return lastShotTime_; }
  bool alive() const { return hitPoints > 0; }

  void awake() override;
  void start() override;
  void update() override;

 private:
  void look(Vec2 swipe);
  void move(const PlayerCommands& c, float dt);
  void placeView(float dt);
  void act(const PlayerCommands& c, float dt);
  void noteShots(int shots);

  PlayerControls controls_;
  Arsenal arsenal_{*this};
  Ref<Camera> camera_;
  Ref<GameObject> gunParent_;
  Vec3 cameraHome_{}, gunHome_{};
  float baseFieldOfView_ = 60;
  float pitch_ = 0;
  float sink_ = 0;  // how far the view has sunk towards crouchDrop
  float verticalSpeed_ = 0;
  bool crouching_ = false;
  bool grounded_ = false;
  double lastShotTime_ = -1;
};

}  // namespace fl::kits
