#include "app/window/art/ObjectLooks.h"

#include <algorithm>
#include <cmath>

#include "app/window/art/GunFigure.h"
#include "app/window/art/PropFigures.h"
#include "app/window/art/SurfaceArt.h"
#include "gameplay/HealthN.h"
#include "gameplay/PickupScore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/kits/shooter/EnemySoldier.h"
#include "platform/kits/shooter/ShooterPlayer.h"
#include "platform/kits/shooter/SoldierDamage.h"
#include "platform/kits/shooter/Weapon.h"
#include "platform/kits/shooter/WeaponPickup.h"
#include "platform/kits/vehicle/CarController.h"

namespace fl::window {

namespace {

// Where the held gun sits in the view (x right, y up, z ahead of the eye,
// metres): the top of its back end low and right of the crosshair,
// near enough that a pistol reads from behind (slide, sights, grip) and a
// rifle runs in towards the middle. It points a little in, at what the
// crosshair sees some metres on.
constexpr Vec3 kHeldBack{0.125f, -0.09f, 0.32f};
constexpr float kHeldYaw = 0;

Mat4 placeOf(const ObjectLooks::Placed& at) { return Mat4::trs(at.position, at.rotation, Vec3::one()); }

std::optional<VehicleKind> vehicleOf(const GameObject& o, const Material& m, Vec3 size) {
  if (o.getComponent<kits::CarController>() || m.name == "car") return VehicleKind::Car;
  if (m.name == "wreck") return VehicleKind::Wreck;
  // A low truck box is the top of a cab standing on a truck's body.
  if (m.name == "truck") return size.y < 1 ? VehicleKind::CabTop : VehicleKind::Truck;
  return std::nullopt;
}

const kits::ShooterPlayer* holderOf(const GameObject& weapon) {
  const GameObject* gunParent = weapon.parent();
  const GameObject* player = gunParent ? gunParent->parent() : nullptr;
  return player ? player->getComponent<kits::ShooterPlayer>() : nullptr;
}

// The weapon's own name tells the gun ("M416"); its object's name is the
// one pickups use, which may differ.
GunModel modelOf(const kits::Weapon& w) {
  const GunModel byName = gunModelOf(w.weaponName);
  return byName != GunModel::Rifle ? byName : gunModelOf(w.gameObject().name());
}

// A pickup names a weapon object under the player's gun parent.
GunModel pickupModel(const kits::WeaponPickup& p) {
  if (GameObject* parent = p.engine().findWithTag("GunParent"))
    if (const GameObject* held = parent->findChild(p.weapon))
      if (const auto* w = held->getComponent<kits::Weapon>()) return modelOf(*w);
  return gunModelOf(p.weapon);
}

// A phase of its own for each prop, from where it stands, so coins do not
// all turn in step.
float phaseOf(Vec3 p) { return std::fmod(std::fabs(p.x * 12.9898f + p.z * 78.233f), 360.0f); }

// Dressing by its material's name ("crate", "barrel_red", "fence", "tree").
bool dressingFigure(std::string_view material, const ObjectLooks::Placed& at, Color paint, Figure& out) {
  const Mat4 frame = placeOf(at);
  if (material.starts_with("crate")) {
    crateFigure(out, frame, at.size);
  } else if (material.starts_with("barrel")) {
    barrelFigure(out, frame, at.size, paint);
  } else if (material.starts_with("fence")) {
    fenceFigure(out, frame, at.size);
  } else if (material.starts_with("tree")) {
    treeFigure(out, frame * translation({0, -at.size.y / 2, 0}), at.size.y);
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool looksLikeBuilding(MeshShape mesh, const Material& m, Vec3 size) {
  if (mesh != MeshShape::Box || m.color.a < 0.999f) return false;
  if (size.y < 2.5f || std::min(size.x, size.z) < 3) return false;
  const SurfaceKind k = surfaceKindOf(m.texture);
  return k == SurfaceKind::Bricks || k == SurfaceKind::Concrete || k == SurfaceKind::Wood || k == SurfaceKind::Tiles;
}

bool ObjectLooks::figureOf(const Renderer& r, const Material& m, const Placed& at, double now, Figure& out) {
  const GameObject& o = r.gameObject();
  if (const auto* soldier = o.getComponent<kits::EnemySoldier>()) {
    Track& t = soldiers_[&o];
    t.seen = true;
    const auto* damage = o.getComponent<kits::SoldierDamage>();
    SoldierMotion::Seen seen{at.position,
                             at.rotation,
                             damage ? damage->hitPoints : 0,
                             soldier->shotsFired(),
                             soldier->state() == kits::EnemySoldier::State::Alerted,
                             (damage && damage->isLimp()) || soldier->state() == kits::EnemySoldier::State::Dead,
                             now};
    const SoldierPose pose = t.motion.update(seen);
    const float scale = at.size.y / 1.8f;
    soldierFigure(out, Mat4::trs(t.motion.position(), t.motion.rotation(), Vec3::one() * scale), pose, m.color);
    return true;
  }
  // The soldier's figure carries its own rifle.
  if (o.parent() && o.parent()->getComponent<kits::EnemySoldier>() && o.name() == "Rifle") return true;

  if (const auto* weapon = o.getComponent<kits::Weapon>()) {
    const GunModel model = modelOf(*weapon);
    Mat4 frame = placeOf(at);
    if (const auto* player = holderOf(o)) {
      // Placed from the eye, so the scene's hold point only says which way it looks.
      const float off = std::clamp(kWideSideView / sideView_, 1.0f, 2.0f);
      frame = Mat4::trs(player->aimOrigin(), at.rotation, Vec3::one()) *
              translation((kHeldBack + Vec3{0, -at.size.y * 0.4f, at.size.z * 0.5f}) * off) *
              Mat4::trs({}, Quat::angleAxis(-kHeldYaw, Vec3::up()), Vec3::one());
      // The kick of a shot: back and muzzle up about the grip, settling at once.
      const double age = now - player->lastShotTime();
      const float k = player->lastShotTime() >= 0 && age >= 0 && age < kRecoilSeconds
                          ? 1 - static_cast<float>(age / kRecoilSeconds)
                          : 0;
      frame = frame * translation({0, 0.006f * k, -0.025f * k}) *
              turnAbout({0, -at.size.y * 0.25f, -at.size.z * 0.3f}, Quat::angleAxis(-6 * k, Vec3::right()));
      nextMuzzle_ = transformPoint(frame * Mat4::trs({}, Quat::identity(), at.size), gunMuzzle(model));
    }
    gunFigure(out, frame * Mat4::trs({}, Quat::identity(), at.size), model);
    if (holderOf(o)) holdingHandFigure(out, frame * Mat4::trs({}, Quat::identity(), at.size), model);
    return true;
  }
  if (const auto* pickup = o.getComponent<kits::WeaponPickup>()) {
    if (pickup->weapon.empty()) {
      ammoFigure(out, Mat4::trs(at.position, at.rotation * Quat::angleAxis(-90, Vec3::forward()), Vec3::one()),
                 {at.size.y * 1.6f, at.size.x * 1.6f, at.size.z * 0.6f});
    } else {
      gunFigure(out, Mat4::trs(at.position, at.rotation, at.size), pickupModel(*pickup));
    }
    return true;
  }
  if (o.getComponent<HealthN>()) {
    medkitFigure(out, placeOf(at), at.size);
    return true;
  }
  if (o.getComponent<PickupScore>()) {
    const float t = static_cast<float>(std::fmod(now, 360.0));
    const float bob = 0.05f * std::sin(t * 2.5f + phaseOf(at.position));
    coinFigure(out, Mat4::trs(at.position + Vec3{0, bob, 0}, at.rotation, Vec3::one()), at.size,
               t * 120 + phaseOf(at.position), m.color);
    return true;
  }
  // A gun on show (the menu's showpiece, the shop's models): a box that
  // bears its picture, its longer side along the barrel.
  if (r.mesh == MeshShape::Box && m.texture.starts_with("gun_")) {
    const bool alongX = at.size.x >= at.size.z;
    const Quat turn = alongX ? Quat::angleAxis(90, Vec3::up()) : Quat::identity();
    const Vec3 box = alongX ? Vec3{at.size.z, at.size.y, at.size.x} : at.size;
    gunFigure(out, Mat4::trs(at.position, at.rotation * turn, box), gunModelOf(m.texture));
    return true;
  }
  if (dressingFigure(m.name, at, m.color, out)) return true;
  if (r.mesh == MeshShape::Box)
    if (const auto kind = vehicleOf(o, m, at.size)) {
      vehicleFigure(out, placeOf(at), at.size, *kind, m.color, m.texture);
      return true;
    }
  return false;
}

void ObjectLooks::endFrame() {
  for (auto it = soldiers_.begin(); it != soldiers_.end();)
    it = std::exchange(it->second.seen, false) ? std::next(it) : soldiers_.erase(it);
  heldMuzzle_ = nextMuzzle_;
  nextMuzzle_.reset();
}

}  // namespace fl::window
